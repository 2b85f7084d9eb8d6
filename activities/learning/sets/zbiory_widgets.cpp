/*
 * Runs the sets exercise from the press of a button to the verdict. A pressed exercise button
 * clears the choice in its container, marks itself and brings its page to the front of
 * "SCREEN_BACK". The checker judges that screen's last child, so the two agree on the page through
 * the order of children alone. Elements are grouped by the mask colour under their centres and
 * compared with the list stored under the page's name.
 */
#include "activities/learning/sets/zbiory_widgets.h"

#include "activities/learning/sets/zbiory_key.h"
#include "engine/config/registry.h"
#include "framework/scene/scene_host.h"

ZbioryElem::ZbioryElem(POINT pos, RefPtr<MaskArea> mask, int number)
    : MaskDropSprite(pos, std::move(mask)), number_(number) {
    SetName("ZbioryElem");
}

void ZbioryElem::Broadcast(int code, const RefPtr<RefCounted>& payload) {
    if (code == kElementsHome) GoHome();
    MaskDropSprite::Broadcast(code, payload);
}

void ZbioryExerciseButton::OnMouseLeave(Cursor& /*cursor*/) { SetStateIfEnabled(chosen_ ? 2 : 0); }

void ZbioryExerciseButton::Broadcast(int code, const RefPtr<RefCounted>& payload) {
    if (code == kResetExerciseButtons) {
        SetStateIfEnabled(0);
        chosen_ = false;
    }
    Button::Broadcast(code, payload);
}

void ZbioryExerciseButton::Choose() {
    SetStateIfEnabled(2);
    chosen_ = true;
}

void ZbioryExerciseButton::OnLButtonDown(Cursor& /*cursor*/) {
    if (chosen_) return;
    // The reset has to come before Choose(), because a button that receives it drops its chosen
    // flag.
    if (RefPtr<Sprite> container = ParentInCurrentScreen(this))
        container->Broadcast(kResetExerciseButtons, nullptr);
    Choose();
    StopHelpButtonSounds();
    if (RefPtr<Screen> screen = SceneCurrentScreen()) {
        if (auto* pages = dynamic_cast<Screen*>(screen->FindByName("SCREEN_BACK").get()))
            pages->BringToFront(page_.get());
    }
    ForgetDrawnFrames();
}

void ZbioryChecker::OnLButtonDown(Cursor& /*cursor*/) {
    RefPtr<Screen> screen = SceneCurrentScreen();
    auto* pages = screen ? dynamic_cast<Screen*>(screen->FindByName("SCREEN_BACK").get()) : nullptr;
    if (!pages || pages->Children().empty()) {
        AnswerWrong();
        return;
    }
    RefPtr<Sprite> page = pages->Children().back();
    // The page's name doubles as its registry path: the key is that name followed by "\Zbiory".
    String key(page->GetName());
    key.Append("\\Zbiory");
    const RegistryValueList answer = config_.GetList(key);

    std::vector<ZbioryGroup> groups;
    if (auto* holder = dynamic_cast<Screen*>(page.get())) {
        for (const RefPtr<Sprite>& child : holder->Children()) {
            auto* element = dynamic_cast<ZbioryElem*>(child.get());
            if (!element || !element->HasName("ZbioryElem") || !element->Mask()) continue;
            const COLORREF area = element->Mask()->AreaAt(ElementCentre(*element));
            // Colour 0 counts as outside the areas, so such an element joins no group.
            if (area != 0) AddToGroups(groups, area, element->Number());
        }
    }
    if (AnswerMatches(answer, groups)) {
        AnswerRight();
        return;
    }
    // Elements go home after a wrong answer; a right one returns earlier and leaves them in place.
    page->Broadcast(kElementsHome, nullptr);
    AnswerWrong();
}
