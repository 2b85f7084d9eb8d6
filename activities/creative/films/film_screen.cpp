/*
 * Builds film screens and chains them with menus into a sequence. Both screen builders open the
 * film first and return null if that fails, then pass a screen with background and leave button to
 * FinishFilmScreen, which adds the subtitle line, the optional switch, the film and the tickers.
 * The steps of the sequence hold only file names, and a film is opened when its step's
 * CreateScreen runs.
 */
#include "activities/creative/films/film_screen.h"

#include <cstdio>

#include "activities/creative/films/subtitles.h"
#include "engine/pictures/app_fonts.h"
#include "engine/pictures/text_picture.h"
#include "engine/sound/sound.h"
#include "engine/video/movie_picture.h"
#include "framework/app/program_access.h"
#include "framework/app/program_cursor.h"
#include "framework/factory/sprite_factory.h"
#include "framework/menus/sub_menu.h"
#include "framework/modules/clip_wait_sprite.h"
#include "framework/modules/loading_wrapper.h"
#include "framework/modules/navigable_module.h"
#include "framework/scene/blank_picture.h"
#include "framework/scene/picture_factory.h"
#include "framework/scene/scene_host.h"
#include "framework/widgets/common_buttons.h"
#include "framework/widgets/state_sprite.h"

namespace {

constexpr POINT kLeavePos{400, 440};

RefPtr<Screen> MakeBackground() {
    auto screen = MakeRef<Screen>(SceneAppWidth(), SceneAppHeight(), POINT{0, 0});
    // Without the background picture the screen is still returned, just without that sprite.
    if (RefPtr<PictureSprite> back = MakePictureSprite(POINT{0, 0}, "gfx\\film\\back.bmp"))
        screen->AddChild(back);
    return screen;
}

RefPtr<Picture> SwitchFrame(const char* name) {
    if (RefPtr<BitmapPicture> picture = LoadKeyedPicture(name, 2, POINT{0, 0})) return picture;
    // A frame that does not load keeps the states' numbers.
    return MakeRef<BlankPicture>(SIZE{0, 0}, true);
}

RefPtr<SwitchButton> MakeSubtitleSwitch() {
    auto frames = FrameList::FrameListEmpty();
    // The order of the frames is the order of the states: 0 goes with subtitles shown, 1 with
    // subtitles hidden, as the sounds below and ShowOnState expect.
    frames->Add(SwitchFrame("gfx\\film\\tekst01.bmp"));
    frames->Add(SwitchFrame("gfx\\film\\tekst00.bmp"));
    auto button = MakeRef<SwitchButton>(POINT{180, 440}, false);
    button->SetFrameList(frames);
    AddState(*button, MakeRef<SampleSound>("wav\\film\\text.wav", 100), 0, -1);
    AddState(*button, MakeRef<SampleSound>("wav\\film\\notext.wav", 100), 1, -1);
    button->PreloadSounds();
    return button;
}

// The steps both builders share; `screen` already holds the background and
// the leave button.
RefPtr<Screen> FinishFilmScreen(Registry& config, RefPtr<MoviePicture> film, RefPtr<Screen> screen,
                                const String& subtitleFile, bool switchAllowed) {
    HFONT font = CreateAppFont(1, config.GetInt("\\TROVIK\\FILM\\FontSize", 19), 700, 0);
    // The text starts as a single space, so the line shows nothing when no subtitles are attached
    // later.
    auto text = MakeRef<TextPicture>(font, " ", COLORREF{0xFFFFFF}, UINT{0x10}, SIZE{560, 40});
    auto line = MakeRef<PictureSprite>(POINT{30, 0});
    line->SetPicture(text);
    screen->AddChild(line);

    auto subtitles = MakeRef<Subtitles>(subtitleFile.c_str());
    // This decides more than the button: if the switch is not allowed, the subtitles do not run at
    // all, even when their file has entries.
    const bool used = switchAllowed && !subtitles->Entries().empty();
    RefPtr<SwitchButton> toggle;
    if (used) {
        toggle = MakeSubtitleSwitch();
        screen->AddChild(toggle);
    }

    film->Prepare();
    int w = 0;
    int h = 0;
    film->GetSize(&w, &h);
    // Centres the film by its own size: 320 by 240 in a scene of 640 by 480 goes to (160, 120).
    auto clip = MakeRef<ClipWaitSprite>(
        POINT{(SceneAppWidth() - w) / 2, (SceneAppHeight() - h) / 2});
    clip->SetPicture(film);
    screen->AddChild(clip);

    if (used) {
        // The line is tied to state 0 of the switch, the state whose sound is "text.wav".
        screen->AddTicker(MakeRef<ShowOnState>(line, toggle, 0));
        // Attached to the text and the film before it becomes a ticker, so that its first tick has
        // both.
        subtitles->Attach(text, film);
        screen->AddTicker(subtitles);
    }
    // Puts the pointer just above the height of 440 at which the switch and, by default, the leave
    // button stand.
    if (RefPtr<ProgramCursor> cursor = CurrentCursorRef()) cursor->WarpTo(POINT{320, 430});
    return screen;
}

// Null when the movie does not open.
RefPtr<MoviePicture> OpenFilm(const String& name) {
    auto film = MakeRef<MoviePicture>(name.c_str(), false, 2500, -1);
    // The picture object exists even when the file did not open, so the movie inside it has to be
    // checked.
    if (!film->Movie()) return nullptr;
    return film;
}

}  // namespace

RefPtr<Screen> FilmScreenFactory::CreateScreen() {
    RefPtr<MoviePicture> film = OpenFilm(film_);
    if (!film) return nullptr;
    RefPtr<Screen> screen = MakeBackground();
    // Only the menu button takes its position from the configuration, under MOVIE rather than
    // FILM; the back button stays at the fixed place.
    if (config_.GetInt("\\TROVIK\\FILM\\BackButton", 0) != 0) {
        screen->AddChild(MakeBackButton(kLeavePos, 2));
    } else {
        const POINT pos = config_.GetPoint("\\TROVIK\\MOVIE\\BasePos", kLeavePos);
        screen->AddChild(MakeMenuButton(pos, 2, false, true));
    }
    // The setting is read from the SONG section and counts as on when absent.
    const bool switchAllowed = config_.GetInt("\\TROVIK\\SONG\\TextSwitch", 1) != 0;
    return FinishFilmScreen(config_, std::move(film), std::move(screen), subtitles_, switchAllowed);
}

RefPtr<Screen> IntroFilmModule::CreateScreen() {
    RefPtr<MoviePicture> film = OpenFilm(film_);
    if (!film) return nullptr;
    // The switch is allowed here whatever the configuration says, unlike in FilmScreenFactory.
    return FinishFilmScreen(config_, std::move(film), MakeFilmScreen(config_), subtitles_, true);
}

RefPtr<Screen> MakeFilmScreen(Registry& config) {
    RefPtr<Screen> screen = MakeBackground();
    AddButtonBar(config, *screen, kBarMenu, "film", 440);
    return screen;
}

RefPtr<Module> MakeIntroFilmStep(Registry& config, int n) {
    char film[32];
    char text[32];
    // Numbers are padded to two digits: n = 3 gives "film03" for the film and "03.txt" for its
    // subtitles.
    std::snprintf(film, sizeof film, "avi\\film\\film%02d", n);
    std::snprintf(text, sizeof text, "avi\\film\\%02d.txt", n);
    return MakeRef<PleaseWaitModule>(config, MakeRef<IntroFilmModule>(config, film, text));
}

RefPtr<Module> BuildFilmSequence(Registry& config, const ModuleMakers& makers) {
    // Must come before GetList, whose key is given without a path and is looked up in the current
    // section.
    config.SetCurrentSection("\\TROVIK\\FILM");
    const RegistryValueList menus = config.GetList("InterScreenDesc");
    auto sequence = MakeRef<LinearSequence>();
    sequence->AddChild(MakeIntroFilmStep(config, 1));
    for (size_t i = 0; i < menus.size(); ++i) {
        // An element that is no list, or a short one, reads as zeros.
        const RegistryValueList d = ListList(menus, i);
        sequence->AddChild(MakeMenu2(config, makers, ListInt(d, 0), ListInt(d, 1), ListInt(d, 2),
                                     ListInt(d, 3)));
        // Menu i is followed by film i + 2, as film 1 is already in front. Two menus give film 1,
        // menu, film 2, menu, film 3; an empty list leaves film 1 alone.
        sequence->AddChild(MakeIntroFilmStep(config, static_cast<int>(i) + 2));
    }
    return sequence;
}
