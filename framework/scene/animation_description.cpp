/*
 * Parses an animation text into a list with one picture per block, using rule objects whose
 * actions run while the text is being read. The rules write into fields of the reader, and an
 * action runs right after its statement matched, so it finds that statement's values there. A
 * frame statement loads a collection, or finds it already loaded, and makes it current. A block
 * gathers its settings and is built at its end over the collection current at that moment, so the
 * order of statements matters.
 */
#include "framework/scene/animation_description.h"

#include <functional>
#include <memory>
#include <vector>

#include "engine/config/parse_rules.h"
#include "engine/config/tokenizer.h"
#include "engine/files/virtual_file_system.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/blit_fx_picture.h"
#include "framework/scene/indexed_picture.h"
#include "framework/scene/offset_picture.h"
#include "framework/scene/picture_factory.h"

namespace {

// The frames of a clip, shown by frame number.
class ClipFrames : public RefCounted, public FrameSource {
public:
    explicit ClipFrames(RefPtr<FrameVideoPicture> clip) : clip_(std::move(clip)) {}

    // A clip without a movie counts 0 frames, which makes the range checks below refuse every
    // index.
    int Count() override { return clip_->Movie() ? clip_->Movie()->FrameCount() : 0; }
    void SetIndex(int index) override {
        if (index < 0 || index >= Count()) return;
        index_ = index;
        clip_->ShowFrame(index);
    }
    int GetIndex() override { return index_; }
    // Returns the one clip after switching it to the frame, so a picture obtained for frame 3
    // shows frame 5 once that is asked for. GetIndex still gives the number last accepted by
    // SetIndex.
    RefPtr<Picture> GetFrame(int index) override {
        if (index < 0 || index >= Count()) return nullptr;
        clip_->ShowFrame(index);
        return clip_;
    }
    RefCounted* CountedObject() override { return this; }

private:
    RefPtr<FrameVideoPicture> clip_;
    int index_ = 0;
};

// Runs the action after the child matched; the statement fails when the
// action answers false.
class ActionRule : public ParseRule {
public:
    ActionRule(ParseRulePtr child, std::function<bool()> action)
        : child_(std::move(child)), action_(std::move(action)) {}
    // Nothing undoes an action's effects when a later rule of the enclosing sequence fails.
    bool Match(Tokenizer& tokenizer) override { return child_->Parse(tokenizer) && action_(); }

private:
    ParseRulePtr child_;
    std::function<bool()> action_;
};

// An integer, then ", integer" as long as both follow; each goes to the action.
class IntListRule : public ParseRule {
public:
    explicit IntListRule(std::function<void(int)> add) : add_(std::move(add)) {}
    bool Match(Tokenizer& tokenizer) override {
        int value = 0;
        if (!IntRule(value).Parse(tokenizer)) return false;
        add_(value);
        // The rule writes into the same local on every pass, so the value must be handed on before
        // the next parse. For "0 , 1 , 2" the first add gets 0 and the loop adds 1 and 2; whatever
        // follows that is not a comma and an integer ends the list successfully.
        SequenceRule more{MakeRef<KeywordRule>(","), MakeRef<IntRule>(value)};
        while (more.Parse(tokenizer)) add_(value);
        return true;
    }

private:
    std::function<void(int)> add_;
};

// A rule written as a function.
class FunctionRule : public ParseRule {
public:
    explicit FunctionRule(std::function<bool(Tokenizer&)> match) : match_(std::move(match)) {}
    bool Match(Tokenizer& tokenizer) override { return match_(tokenizer); }

private:
    std::function<bool(Tokenizer&)> match_;
};

ParseRulePtr Keyword(const char* word) { return MakeRef<KeywordRule>(word); }

ParseRulePtr Sequence(std::initializer_list<ParseRulePtr> rules) { return MakeRef<SequenceRule>(rules); }

ParseRulePtr Action(ParseRulePtr child, std::function<bool()> action) {
    return MakeRef<ActionRule>(std::move(child), std::move(action));
}

// "keyword = " followed by the rest.
ParseRulePtr Assignment(const char* keyword, std::initializer_list<ParseRulePtr> rest) {
    auto rule = MakeRef<SequenceRule>();
    rule->Add(Keyword(keyword));
    rule->Add(Keyword("="));
    for (const ParseRulePtr& r : rest) rule->Add(r);
    return rule;
}

// Serves one text: collections, the current index and the result pile up in its members. The rules
// hold references to its fields and their actions hold its address, so it must stay where it is
// while Read runs.
class DescriptionReader {
public:
    explicit DescriptionReader(String frameFolder)
        : folder_(std::move(frameFolder)), result_(FrameList::FrameListEmpty()) {}

    RefPtr<FrameList> Read(CharSource& source) {
        Tokenizer tokenizer(source);
        tokenizer.AddWhitespaceSeparators();
        tokenizer.AddLiteral("=", 0);
        tokenizer.AddLiteral(",", 0);
        RepeatRule file(MakeRef<ChoiceRule>(std::initializer_list<ParseRulePtr>{
            FramesStatement(), ClipFramesStatement(), AnimBlock()}));
        // The outcome is not needed, because a statement that fails merely ends the reading. A
        // text without a single matching statement gives an empty list, not null.
        file.Parse(tokenizer);
        return result_;
    }

private:
    // An entry is kept even with null frames, so naming it again finds it and does not repeat the
    // failed load.
    struct Collection {
        String name;
        RefPtr<FrameSource> frames;  // null when nothing loaded
    };

    // These are the values a block has for attributes its text leaves out.
    struct Block {
        int speed = 1;
        int loops = -1;
        // BoolRule writes into an int; Build turns it into a bool for the clock.
        int keep = 0;
        String sound;
        int start = 0;
        POINT offset{0, 0};
        std::vector<int> frames;
    };

    // Makes the named collection current; false when there is none.
    bool Select(const String& name) {
        for (std::size_t i = 0; i < collections_.size(); ++i) {
            if (collections_[i].name == name) {
                current_ = static_cast<int>(i);
                return true;
            }
        }
        return false;
    }

    // Called only after Select found no such name, so names stay unique in the list.
    void AddCollection(const String& name, RefPtr<FrameSource> frames) {
        collections_.push_back({name, std::move(frames)});
        current_ = static_cast<int>(collections_.size()) - 1;
    }

    // Adds no separator, so the folder has to end in a backslash, as the one from
    // ReadAnimationDescription does.
    String InFolder(const String& name) const { return ConcatStrings(folder_.c_str(), name.c_str()); }

    ParseRulePtr FramesStatement() {
        auto rule = Assignment("frames", {MakeRef<NameRule>(name_), Keyword(","), MakeRef<IntRule>(first_),
                                          Keyword(","), MakeRef<IntRule>(count_), Keyword(","),
                                          MakeRef<IntRule>(digits_)});
        return Action(rule, [this] {
            // "frames = men , 0 , 4 , 2" passes 0 as first, 4 as count and 2 as digits. When the
            // name is already known the statement only makes it current again, and its three
            // numbers have no effect.
            if (!Select(name_)) {
                RefPtr<FrameList> list =
                    LoadNumberedFrames(InFolder(name_).c_str(), first_, count_, digits_);
                AddCollection(name_, list ? RefPtr<FrameSource>(list) : RefPtr<FrameSource>());
            }
            return true;
        });
    }

    ParseRulePtr ClipFramesStatement() {
        // After the name an optional ", x , y"; a "," without both numbers fails.
        auto keyPoint = MakeRef<FunctionRule>([this](Tokenizer& tokenizer) {
            // Cleared before the optional part, so a statement without a point uses pixel (0, 0)
            // and not the point of an earlier statement.
            keyX_ = 0;
            keyY_ = 0;
            if (!KeywordRule(",").Parse(tokenizer)) return true;
            return SequenceRule{MakeRef<IntRule>(keyX_), Keyword(","), MakeRef<IntRule>(keyY_)}.Parse(tokenizer);
        });
        auto rule = Assignment("aframes", {MakeRef<NameRule>(name_), keyPoint});
        return Action(rule, [this] {
            if (!Select(name_)) {
                auto clip = MakeRef<FrameVideoPicture>(InFolder(name_).c_str(), false, 2, kClipReadAheadMs);
                RefPtr<FrameSource> frames;
                if (clip->Movie()) {
                    clip->Prepare();
                    // The key is read from a pixel of the clip's surface; without a surface the
                    // clip is left as it is.
                    SetColorKeyFromPixel(POINT{keyX_, keyY_}, *clip);
                    frames = MakeRef<ClipFrames>(clip);
                }
                AddCollection(name_, frames);
            }
            return true;
        });
    }

    ParseRulePtr AnimBlock() {
        // Attributes may come in any order. A repeated one overwrites its earlier value, except
        // frames, which appends: "frames = 0 , 1 frames = 2" plays 0, 1, 2.
        auto attribute = MakeRef<ChoiceRule>(std::initializer_list<ParseRulePtr>{
            Assignment("speed", {MakeRef<IntRule>(block_.speed)}),
            Assignment("loops", {MakeRef<IntRule>(block_.loops)}),
            Assignment("keep", {MakeRef<BoolRule>(block_.keep)}),
            Assignment("sound", {MakeRef<NameRule>(block_.sound)}),
            Assignment("start", {MakeRef<IntRule>(block_.start)}),
            Assignment("offset", {MakeRef<IntRule>(offsetX_), Keyword(","), MakeRef<IntRule>(offsetY_),
                                  MakeRef<FunctionRule>([this](Tokenizer&) {
                                      // Runs once both numbers have matched, so an incomplete
                                      // offset leaves the block's point untouched.
                                      block_.offset = POINT{offsetX_, offsetY_};
                                      return true;
                                  })}),
            Assignment("frames", {MakeRef<IntListRule>([this](int f) { block_.frames.push_back(f); })}),
        });
        auto begin = Action(Keyword("anim"), [this] {
            // Assigned in place because the attribute rules refer to the fields of this very
            // object. Without the reset a block would inherit the settings and frames of the block
            // before it.
            block_ = Block{};
            return true;
        });
        // Building waits for the closing keyword, so a block cut short adds nothing to the list.
        return Action(Sequence({begin, MakeRef<RepeatRule>(attribute), Keyword("anim_end")}), [this] {
            Build();
            return true;
        });
    }

    void Build() {
        // The index is -1 until the first frame statement and must not reach the vector then. A
        // collection that failed to load gives null here as well.
        RefPtr<FrameSource> frames =
            current_ >= 0 ? collections_[static_cast<std::size_t>(current_)].frames : RefPtr<FrameSource>();
        // Without frames to play the block still takes its place, so the
        // blocks after it keep their numbers.
        if (!frames || block_.frames.empty()) {
            result_->Add(MakeRef<BlankPicture>(SIZE{0, 0}, true));
            return;
        }
        // "anim speed = 8 frames = 0 , 1 , 2 , 3 , 2 , 1 anim_end" makes a clock with speed 8,
        // loops -1, no keep and six frames.
        auto clock = MakeRef<FrameClock>(block_.speed, block_.loops, block_.keep != 0);
        for (int f : block_.frames) clock->AddFrame(f);
        auto animation = MakeRef<AnimationPicture>(frames, clock);
        if (!block_.sound.IsEmpty()) {
            animation->SetSound(MakeRef<SampleSound>(InFolder(block_.sound).c_str(), 100), block_.start, true);
        }
        RefPtr<Picture> picture = animation;
        // The wrapper is left out at (0, 0), so the list then holds the animation itself.
        if (block_.offset.x != 0 || block_.offset.y != 0) picture = MakeRef<OffsetPicture>(block_.offset, picture);
        result_->Add(picture);
    }

    String folder_;
    RefPtr<FrameList> result_;
    std::vector<Collection> collections_;
    // Index into collections_, or -1 before the first frame statement. An index stays valid when
    // the vector moves its entries as it grows.
    int current_ = -1;
    Block block_;
    // From here on the fields are targets of the rules. The next statement overwrites them, so an
    // action has to use them at once.
    String name_;
    int first_ = 0, count_ = 0, digits_ = 0;
    int keyX_ = 0, keyY_ = 0;
    int offsetX_ = 0, offsetY_ = 0;
};

}  // namespace

RefPtr<FrameList> ParseAnimationDescription(CharSource& source, const String& frameFolder) {
    return DescriptionReader(frameFolder).Read(source);
}

RefPtr<FrameList> ReadAnimationDescription(const char* folder, const char* name) {
    VirtualFileSystem* files = TheFileSystem();
    if (!files || !folder || !name) return nullptr;
    // Folder "a\" and name "b" read "a\b.txt" and look for frames and sounds under "a\b\".
    const String base = ConcatStrings(folder, name);
    std::unique_ptr<Stream> stream = files->OpenRead(ConcatStrings(base.c_str(), ".txt").c_str(), kOpenRead);
    if (!stream) return nullptr;
    // The source reads from the stream, which therefore has to live until the parse below is done.
    StreamCharSource source(*stream);
    return ParseAnimationDescription(source, ConcatStrings(base.c_str(), "\\"));
}
