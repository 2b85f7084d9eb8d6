/*
 * Exercises a tree of named sections and values through its public calls: sections are added
 * first, values are set under backslash paths, and the getters are then asked with full, relative,
 * aliased, overridden or odd keys. The fixture fills a small tree anew for each of its tests,
 * while the plain tests start from an empty store. Small helpers wrap literals in value nodes.
 * Where the order or the absence of entries matters, a text dump of the whole store is compared
 * instead of single keys.
 */
#include "engine/config/registry.h"

#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>

#include "tests/engine/config/store_dump.h"

namespace {

std::unique_ptr<RegistryValue> Str(const char* text) {
    return std::make_unique<RegistryString>(text);
}
std::unique_ptr<RegistryValue> Num(double v) { return std::make_unique<RegistryNumber>(v); }

// List elements are shared and const, while SetValue takes a node as a unique pointer, so a node
// meant for a list has to change its kind of owner here.
std::shared_ptr<const RegistryValue> Elem(std::unique_ptr<RegistryValue> v) {
    return std::shared_ptr<const RegistryValue>(std::move(v));
}

std::unique_ptr<RegistryValue> List(std::initializer_list<double> numbers) {
    RegistryValueList elements;
    for (double n : numbers) elements.push_back(Elem(Num(n)));
    return std::make_unique<RegistryList>(std::move(elements));
}

// \TROVIK\ANIMKI with a few values of every kind.
class RegistryTest : public ::testing::Test {
  protected:
    // Parents come before children because a section whose parent is missing is refused. Values
    // follow last, since a value under a missing section is dropped without an error.
    void SetUp() override {
        ASSERT_TRUE(store_.AddConfigSection("\\TROVIK"));
        ASSERT_TRUE(store_.AddConfigSection("\\TROVIK\\ANIMKI"));
        store_.SetValue("\\TROVIK\\ANIMKI\\ClockPos", List({100, 200}));
        store_.SetValue("\\TROVIK\\ANIMKI\\Title", Str("animki"));
        store_.SetValue("\\TROVIK\\ANIMKI\\Speed", Num(-2.7));
    }
    Registry store_;
};

TEST_F(RegistryTest, RelativeKeysResolveUnderTheCurrentSection) {
    EXPECT_EQ(store_.CurrentSection(), "\\");
    store_.SetCurrentSection("\\TROVIK\\ANIMKI");
    // The stored path gains a closing backslash, so a relative key can simply be appended:
    // "\TROVIK\ANIMKI\" and "ClockPos" give the full key checked next.
    EXPECT_EQ(store_.CurrentSection(), "\\TROVIK\\ANIMKI\\");
    EXPECT_EQ(store_.ResolveConfigKey("ClockPos"), "\\TROVIK\\ANIMKI\\ClockPos");
    EXPECT_EQ(store_.GetString("Title", "none"), "animki");
    // A relative section path nests under the current one; an absolute one does not.
    store_.SetCurrentSection("SUB");
    EXPECT_EQ(store_.CurrentSection(), "\\TROVIK\\ANIMKI\\SUB\\");
    store_.SetCurrentSection("\\TROVIK\\");
    EXPECT_EQ(store_.CurrentSection(), "\\TROVIK\\");
    EXPECT_EQ(store_.GetString("ANIMKI\\Title", "none"), "animki");
}

TEST_F(RegistryTest, NamesCompareWithoutCase) {
    EXPECT_EQ(store_.GetString("\\trovik\\Animki\\TITLE", "none"), "animki");
    // Replacing a value finds it without case too, keeping one value.
    store_.SetValue("\\TROVIK\\ANIMKI\\title", Str("second"));
    EXPECT_EQ(store_.GetString("\\TROVIK\\ANIMKI\\Title", "none"), "second");
    // Sections follow the same caseless rule as values, so another spelling of an existing path
    // counts as a duplicate.
    EXPECT_FALSE(store_.AddConfigSection("\\trovik\\animki"));
}

TEST_F(RegistryTest, AliasesRewriteTheWholeKeyInOrderAndCaseSensitively) {
    ASSERT_TRUE(store_.AddConfigSection("\\TROVIK\\OTHER"));
    store_.SetValue("\\TROVIK\\OTHER\\Title", Str("other"));

    // Aliases apply in the order they were added, each to the result of the one before: ANIMKI
    // becomes TEMP, then TEMP becomes OTHER. In the opposite order the key would stop at
    // \TROVIK\TEMP, which is no section, and the default would come back.
    store_.AddConfigAlias("\\TROVIK\\ANIMKI", "\\TROVIK\\TEMP");
    store_.AddConfigAlias("\\TROVIK\\TEMP", "\\TROVIK\\OTHER");
    EXPECT_EQ(store_.ResolveConfigKey("\\TROVIK\\ANIMKI\\Title"), "\\TROVIK\\OTHER\\Title");
    EXPECT_EQ(store_.GetString("\\TROVIK\\ANIMKI\\Title", "none"), "other");
    // The alias text is matched by case; the walk itself is caseless.
    EXPECT_EQ(store_.GetString("\\trovik\\animki\\Title", "none"), "animki");

    store_.SetCurrentSection("\\TROVIK\\ANIMKI");
    // A section path is rewritten when it is set, and the rewritten form is what is stored.
    EXPECT_EQ(store_.CurrentSection(), "\\TROVIK\\OTHER\\");

    store_.ClearAliases();
    EXPECT_TRUE(store_.Aliases().empty());
    EXPECT_EQ(store_.GetString("\\TROVIK\\ANIMKI\\Title", "none"), "animki");
}

TEST_F(RegistryTest, AnAliasWhoseTargetContainsItsSourceEnds) {
    ASSERT_TRUE(store_.AddConfigSection("\\TROVIK\\PICT2"));
    store_.SetValue("\\TROVIK\\PICT2\\Level", Num(3));
    store_.AddConfigAlias("\\TROVIK\\PICT", "\\TROVIK\\PICT2");
    // The target starts with the source text, so replacing until no match is left would add a 2 on
    // every round and never finish. One pass over the key gives PICT2 and stops.
    EXPECT_EQ(store_.ResolveConfigKey("\\TROVIK\\PICT\\Level"), "\\TROVIK\\PICT2\\Level");
    EXPECT_EQ(store_.GetInt("\\TROVIK\\PICT\\Level", 0), 3);
}

TEST_F(RegistryTest, ClearAliasesAlsoRunsTheRegisteredPathSubstitutionClearer) {
    int cleared = 0;
    SetPathSubstitutionClearer([&] { ++cleared; });
    store_.AddConfigAlias("a", "b");
    store_.ClearAliases();
    EXPECT_EQ(cleared, 1);
    // The clearer is set through a free function, not on store_, and it captures a local by
    // reference. It has to be unset before that local dies, or a later ClearAliases would call
    // into a dead frame.
    SetPathSubstitutionClearer(nullptr);
    store_.ClearAliases();
    EXPECT_EQ(cleared, 1);
}

TEST_F(RegistryTest, OverrideRootIsSearchedFirstAndFallsBack) {
    ASSERT_TRUE(store_.AddConfigSection("\\EN"));
    ASSERT_TRUE(store_.AddConfigSection("\\EN\\TROVIK"));
    ASSERT_TRUE(store_.AddConfigSection("\\EN\\TROVIK\\ANIMKI"));
    store_.SetValue("\\EN\\TROVIK\\ANIMKI\\Title", Str("english"));

    // With this root, \TROVIK\ANIMKI\Title is looked for as \EN\TROVIK\ANIMKI\Title first. The
    // same holds for a relative key once the current section has completed it.
    store_.SetOverrideRoot("EN");
    EXPECT_EQ(store_.GetString("\\TROVIK\\ANIMKI\\Title", "none"), "english");
    store_.SetCurrentSection("\\TROVIK\\ANIMKI");
    EXPECT_EQ(store_.GetString("Title", "none"), "english");
    // Keys the language section does not repeat come from the main tree.
    EXPECT_EQ(store_.GetInt("Speed", 0), -2);
    // Setting a value never goes to the override tree.
    store_.SetInt("Title", 5);
    // The 5 replaced the text in the main tree but stays hidden for as long as the override tree
    // is searched first.
    EXPECT_EQ(store_.GetString("Title", "none"), "english");
    store_.SetOverrideRoot("");
    EXPECT_EQ(store_.GetInt("Title", 0), 5);
}

TEST_F(RegistryTest, GettersGiveTheDefaultForMissingKeysAndOtherKinds) {
    const char* kString = "\\TROVIK\\ANIMKI\\Title";
    const char* kNumber = "\\TROVIK\\ANIMKI\\Speed";
    const char* kList = "\\TROVIK\\ANIMKI\\ClockPos";
    const char* kMissingValue = "\\TROVIK\\ANIMKI\\Nothing";
    const char* kMissingSection = "\\TROVIK\\NOWHERE\\Title";

    // Each getter is asked for the kinds it does not serve, and for a missing value and a missing
    // section. Nothing is converted between kinds: a number is not handed out as text, nor a text
    // as a number.
    for (const char* key : {kNumber, kList, kMissingValue, kMissingSection}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store_.GetString(key, "dflt"), "dflt");
        // A null default is allowed and gives an empty String.
        EXPECT_TRUE(store_.GetString(key, nullptr).IsEmpty());
    }
    for (const char* key : {kString, kList, kMissingValue, kMissingSection}) {
        SCOPED_TRACE(key);
        EXPECT_EQ(store_.GetInt(key, 77), 77);
        EXPECT_EQ(store_.GetDouble(key, 1.5), 1.5);
    }
    const RegistryValueList fallback{Elem(Num(9))};
    for (const char* key : {kString, kNumber, kMissingValue, kMissingSection}) {
        SCOPED_TRACE(key);
        const RegistryValueList got = store_.GetList(key, fallback);
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(NodeAsInt(got[0].get(), 0), 9);
        // A single number is not taken as a point or a colour either; those getters want a list
        // and otherwise give back the whole default.
        EXPECT_EQ(store_.GetPoint(key, Point{1, 2}).x, 1);
        EXPECT_EQ(store_.GetColour(key, 0x123456), 0x123456u);
    }
    EXPECT_EQ(store_.GetString(kString, "dflt"), "animki");
    EXPECT_EQ(store_.GetDouble(kNumber, 0), -2.7);
    EXPECT_EQ(store_.GetList(kList).size(), 2u);
}

// Converting a double that does not fit into an int is undefined in C++, so the getter has to
// clamp before it converts: 1e300 gives INT_MAX. Within the range the fraction is cut, not
// rounded, so -0.9 gives 0 and -2.7 gives -2.
TEST(RegistryNumbers, IntegersAreTruncatedTowardZeroAndSaturate) {
    const struct {
        double stored;
        int expected;
    } cases[] = {
        {-2.7, -2},
        {2.7, 2},
        {0.0, 0},
        {-0.9, 0},
        {1e300, INT_MAX},
        {-1e300, INT_MIN},
        {2147483647.0, INT_MAX},
        {-2147483648.0, INT_MIN},
    };
    Registry store;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        store.SetValue("\\v", Num(c.stored));
        // The default 12345 is not among the expected results, so a getter that fell back to it
        // would be noticed.
        EXPECT_EQ(store.GetInt("\\v", 12345), c.expected);
    }
}

// The length is checked before the elements: a point needs exactly two and a colour exactly three,
// otherwise the default comes back whole. With the right length, each element that is no number
// keeps only its own part of the default.
TEST(RegistryShapes, PointsAndColoursNeedListsOfTheirLength) {
    auto list = [](std::initializer_list<std::shared_ptr<const RegistryValue>> e) {
        return std::make_unique<RegistryList>(RegistryValueList(e));
    };
    Registry store;
    const Point dp{-5, -6};
    const COLORREF dc = RGB(1, 2, 3);

    store.SetValue("\\p", list({Elem(Num(3)), Elem(Num(4)), Elem(Num(5))}));
    EXPECT_EQ(store.GetPoint("\\p", dp).x, -5);
    EXPECT_EQ(store.GetPoint("\\p", dp).y, -6);
    EXPECT_EQ(store.GetColour("\\p", dc), RGB(3, 4, 5));

    // Two elements make a point: x becomes 10, while the text in second place leaves y at the
    // default -6. As a colour the list is one element short, so dc comes back unchanged.
    store.SetValue("\\p", list({Elem(Num(10)), Elem(Str("x"))}));
    EXPECT_EQ(store.GetPoint("\\p", dp).x, 10);
    EXPECT_EQ(store.GetPoint("\\p", dp).y, -6);
    EXPECT_EQ(store.GetColour("\\p", dc), dc);

    store.SetValue("\\p", list({Elem(Num(7.9)), Elem(Num(-8.9))}));
    EXPECT_EQ(store.GetPoint("\\p", dp).x, 7);
    EXPECT_EQ(store.GetPoint("\\p", dp).y, -8);

    // Channels are cut to their low 8 bits; a channel that is no number keeps the default's.
    store.SetValue("\\c", list({Elem(Num(255)), Elem(Num(256)), Elem(Num(-1))}));
    // 256 is 0x100, whose low byte is 0, and the low byte of -1 is 255. Channels therefore wrap
    // around, unlike GetInt, which saturates.
    EXPECT_EQ(store.GetColour("\\c", dc), RGB(255, 0, 255));
    store.SetValue("\\c", list({Elem(Num(10)), Elem(List({1})), Elem(Num(30))}));
    // The nested list in the middle is no number, so green keeps the 2 from dc.
    EXPECT_EQ(store.GetColour("\\c", dc), RGB(10, 2, 30));
    store.SetValue("\\c", list({}));
    EXPECT_EQ(store.GetColour("\\c", dc), dc);
    EXPECT_EQ(store.GetPoint("\\c", dp).x, -5);

    // The node helpers accept a null node and answer with the default, so a caller can pass on a
    // failed lookup without a test of its own.
    EXPECT_EQ(NodeAsPoint(nullptr, dp).y, -6);
    EXPECT_EQ(NodeAsColour(nullptr, dc), dc);
    EXPECT_EQ(NodeAsString(nullptr, "d"), "d");
    EXPECT_EQ(NodeAsList(nullptr, {}).size(), 0u);
}

TEST_F(RegistryTest, SetValueReplacesInPlaceAndDropsValuesUnderMissingSections) {
    // The new number takes the place of the old text, so Title still stands between ClockPos and
    // Speed in the dump, although its kind has changed.
    store_.SetValue("\\TROVIK\\ANIMKI\\Title", Num(1));
    // Setting a value does not create the missing section NOWHERE. Both values vanish silently,
    // and the dump below shows no trace of them.
    store_.SetInt("\\TROVIK\\NOWHERE\\Flag", 1);
    store_.SetValue("\\TROVIK\\NOWHERE\\Text", Str("lost"));
    store_.SetCurrentSection("\\TROVIK");
    store_.SetInt("Played", 1);
    // A section's own values are written before its children, which is why Played stands above
    // ANIMKI although it was set last.
    EXPECT_EQ(DumpStore(store_),
              "\\TROVIK\\\n"
              "\\TROVIK\\Played=1\n"
              "\\TROVIK\\ANIMKI\\\n"
              "\\TROVIK\\ANIMKI\\ClockPos={100,200}\n"
              "\\TROVIK\\ANIMKI\\Title=1\n"
              "\\TROVIK\\ANIMKI\\Speed=-2.7\n");
}

TEST_F(RegistryTest, AddConfigSectionNeedsAParentAndRefusesDuplicates) {
    EXPECT_FALSE(store_.AddConfigSection("\\A\\B"));
    EXPECT_TRUE(store_.AddConfigSection("\\A"));
    EXPECT_FALSE(store_.AddConfigSection("\\A"));
    store_.SetCurrentSection("\\A");
    EXPECT_TRUE(store_.AddConfigSection("B"));
    // FindSection walks to the section that would hold the last name. That name need not exist,
    // and a null second argument means that the caller does not want it.
    EXPECT_NE(store_.FindSection("\\A\\B\\x", nullptr), nullptr);
    String name;
    // Here a section on the way is missing, C under B, so the result is null; in the key above
    // only the last name was unknown.
    EXPECT_EQ(store_.FindSection("\\A\\B\\C\\x", &name), nullptr);
    EXPECT_EQ(store_.FindSection("\\A\\B\\x", &name), store_.FindPath("\\A\\B"));
    EXPECT_EQ(name, "x");
}

TEST_F(RegistryTest, ResultsAreTheCallersOwnCopies) {
    String title = store_.GetString("\\TROVIK\\ANIMKI\\Title", nullptr);
    String fallback = store_.GetString("\\TROVIK\\ANIMKI\\None", "first default");
    const RegistryValueList pos = store_.GetList("\\TROVIK\\ANIMKI\\ClockPos");
    // A later call, a replaced value and a cleared store change none of them.
    store_.GetString("\\TROVIK\\ANIMKI\\None", "second default");
    store_.SetValue("\\TROVIK\\ANIMKI\\Title", Str("changed"));
    store_.Clear();
    EXPECT_EQ(title, "animki");
    EXPECT_EQ(fallback, "first default");
    ASSERT_EQ(pos.size(), 2u);
    // The list holds shared pointers to its elements, so the 200 is still readable after the store
    // has let go of its own list.
    EXPECT_EQ(NodeAsInt(pos[1].get(), 0), 200);
}

TEST_F(RegistryTest, ClearEmptiesTheStoreAndTheCurrentSection) {
    store_.SetCurrentSection("\\TROVIK");
    store_.Clear();
    EXPECT_EQ(DumpStore(store_), "");
    // After Clear the current section is empty, not the "\" that a new store starts with. Full
    // keys go on working, as the refill below shows.
    EXPECT_TRUE(store_.CurrentSection().IsEmpty());
    EXPECT_EQ(store_.GetInt("\\TROVIK\\ANIMKI\\Speed", 4), 4);
    // The store can be filled again, with sections of the old names.
    EXPECT_TRUE(store_.AddConfigSection("\\TROVIK"));
    EXPECT_TRUE(store_.AddConfigSection("\\TROVIK\\ANIMKI"));
    store_.SetInt("\\TROVIK\\ANIMKI\\Speed", 9);
    EXPECT_EQ(store_.GetInt("\\TROVIK\\ANIMKI\\Speed", 4), 9);
}

TEST(RegistryKeys, OddKeysFindNothingAndDoNotCrash) {
    Registry store;
    ASSERT_TRUE(store.AddConfigSection("\\A"));
    store.SetInt("\\A\\v", 1);
    store.SetInt("\\top", 2);
    EXPECT_EQ(store.GetInt("\\top", 0), 2);
    // A new store's current section is the root, so the bare name resolves to \top.
    EXPECT_EQ(store.GetInt("top", 0), 2);
    // The doubled backslash names a section without a name between \A and v. It is not skipped, so
    // the value is not found.
    EXPECT_EQ(store.GetInt("\\A\\\\v", 0), 0);
    EXPECT_EQ(store.GetInt("", 0), 0);
    EXPECT_EQ(store.GetInt(nullptr, 0), 0);
    std::string deep;
    for (int i = 0; i < 100000; ++i) deep += "\\A";
    // The key names 100,000 nested levels, but \A has no child A, so the walk must give up early
    // and return the default. A walk that took one stack frame per level would risk running out of
    // stack.
    EXPECT_EQ(store.GetInt(deep, 3), 3);
}

}  // namespace
