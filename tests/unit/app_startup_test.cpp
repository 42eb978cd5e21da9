// Start-up codes 1 to 7, and what Shutdown releases: each in a child process of its own, from a
// prepared working directory.
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/monitor.h"
#include "app/shutdown.h"
#include "app/startup.h"
#include "state/state.h"
#include "support/harness.h"

namespace {
// Set in the test process around a run and read by the wrappers in the child, which has its own
// copy of these variables. What a child records here does not come back, so each child prints what
// its test needs.
bool FailVideoMode = false;
bool FailTtfInit = false;
std::string Tried;                  // the files and steps start-up got to, in order
int JoystickIndex = -1;             // the index start-up opened
// Null entries are kept too: a load that failed still counts as a call.
std::vector<SDL_Surface *> Loaded;  // what IMG_Load returned
std::vector<SDL_Surface *> Freed;   // what was given to SDL_FreeSurface
bool ReportQuit = false;            // SDL_Quit says so on standard output
std::vector<TTF_Font *> Closed;     // what was given to TTF_CloseFont
}  // namespace

extern "C" {
// The linker's --wrap option sends calls of X to __wrap_X and leaves the library's own function
// reachable as __real_X. Each wrapper needs that option for its name, or the recording and the
// forced failures never happen.
SDL_Surface *__real_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags);
int __real_TTF_Init(void);
SDL_Surface *__real_IMG_Load(const char *file);
TTF_Font *__real_TTF_OpenFont(const char *file, int ptsize);
SDL_Joystick *__real_SDL_JoystickOpen(int index);
void __real_SDL_FreeSurface(SDL_Surface *surface);
void __real_SDL_Quit(void);
void __real_TTF_CloseFont(TTF_Font *font);

void __wrap_TTF_CloseFont(TTF_Font *font) {
  // Recorded before the real call. Afterwards the pointer is dead and may only be compared, never
  // followed.
  Closed.push_back(font);
  __real_TTF_CloseFont(font);
}

SDL_Joystick *__wrap_SDL_JoystickOpen(int index) {
  JoystickIndex = index;
  return __real_SDL_JoystickOpen(index);
}
void __wrap_SDL_FreeSurface(SDL_Surface *surface) {
  Freed.push_back(surface);
  __real_SDL_FreeSurface(surface);
}
// Silent unless ReportQuit is set, so the other tests' expected output stays unaffected. The 9 is
// the length of the text with its newline, and a short write ends the child with 98 through _exit,
// which runs no further exit handlers.
void __wrap_SDL_Quit(void) {
  // Also reached through atexit, when the standard streams may be gone: write(2) directly.
  if (ReportQuit && write(1, "SDL_Quit\n", 9) != 9) _exit(98);
  __real_SDL_Quit();
}

SDL_Surface *__wrap_SDL_SetVideoMode(int w, int h, int bpp, Uint32 flags) {
  if (FailVideoMode) {
    // Puts a known text where SDL_GetError finds it, so the test can expect the whole log line
    // word for word.
    SDL_SetError("no mode for this test");
    return nullptr;
  }
  return __real_SDL_SetVideoMode(w, h, bpp, flags);
}
int __wrap_TTF_Init(void) {
  // Noted before the forced failure, so a failing TTF_Init still shows as tried. SDL_SetVideoMode
  // leaves no such note, which is why a video failure expects an empty list.
  Tried += " TTF_Init";
  if (FailTtfInit) {
    SDL_SetError("no fonts for this test");
    return -1;
  }
  return __real_TTF_Init();
}
SDL_Surface *__wrap_IMG_Load(const char *file) {
  // The name is added before loading, so a file that is missing or bad still ends the list.
  Tried += std::string(" ") + file;
  SDL_Surface *loaded = __real_IMG_Load(file);
  Loaded.push_back(loaded);
  return loaded;
}
TTF_Font *__wrap_TTF_OpenFont(const char *file, int ptsize) {
  Tried += std::string(" ") + file;
  return __real_TTF_OpenFont(file, ptsize);
}
}

namespace {

struct ChildRun {
  // Stays -1 until a child has run. The children use 99 for a failed chdir and 98 for a failed
  // set-up step, apart from the 0 and 1 that the tests expect.
  int status = -1;
  std::string out;
};

// A run folder with every asset, less or changed as asked (content "missing" leaves the file out),
// removed when the test leaves its scope, a failed assertion included.
struct RunFolder {
  // With no name the folder is complete; with a name alone that file is removed. An empty content
  // is not the same as "missing": RunFolder("body.png", "") leaves a body.png of zero bytes.
  explicit RunFolder(const std::string &changed = "", const std::string &content = "missing")
      : dir(MakeRunDir()) {
    if (changed.empty()) return;
    if (content == "missing")
      unlink((dir + "/" + changed).c_str());
    else
      WriteFile(dir + "/" + changed, content);
  }
  ~RunFolder() { RemoveTree(dir); }
  // A copy would remove the same folder a second time, perhaps while the other object still needs
  // it.
  RunFolder(const RunFolder &) = delete;
  RunFolder &operator=(const RunFolder &) = delete;
  const std::string dir;
};

// Runs fn in a child process working in folder, its standard output captured.
ChildRun RunIn(const RunFolder &folder, const std::function<int()> &fn) {
  ChildRun run;
  run.status = RunInChild(
      [&] {
        // Done inside the child, so the test process keeps its own working directory and later
        // tests are not affected.
        if (chdir(folder.dir.c_str()) != 0) return 99;
        return fn();
      },
      &run.out);
  return run;
}

// SDL's text on a machine without joysticks. It is the first log line of a run in which SDL itself
// came up, and start-up goes on after it.
const char *JoystickLine = "Unable to open joystick: There are 0 joysticks available";

// Runs the program in folder and returns its log, with a last line naming what start-up tried.
ChildRun RunProgram(const RunFolder &folder) {
  return RunIn(folder, [] {
    char name[] = "battmon";
    char *argv[] = {name, nullptr};
    int status = RunMonitor(1, argv);
    // Tried was filled in the child's memory, so it must be printed before the child ends. With
    // nothing tried the line is just "tried:".
    printf("tried:%s\n", Tried.c_str());
    return status;
  });
}

class AppStartup : public ::testing::Test {
 protected:
  void SetUp() override {
    // A skip in SetUp keeps the test body from running, so no test compares its log with
    // JoystickLine on a machine where that line would not appear.
    if (access("/dev/input/js0", F_OK) == 0) GTEST_SKIP() << "a joystick is attached; the log would differ";
  }
};

struct AssetCase {
  const char *file;
  const char *content;
  // The number in the "Error N" log line. The exit status is 1 whatever the code.
  int code;
  const char *message;
  const char *error;  // SDL's text, or null where it is the library's own wording about a bad file
  // Starts with a space, because the wrappers put one before each name they add.
  const char *tried;
};

// Each case spoils one asset and expects exactly four lines: the joystick line, the message with
// its error text, the code, and the list of steps tried. A new asset or a changed loading order
// alters the lists of the cases after it.
TEST_F(AppStartup, MissingOrBadAssetsStopWithTheirCode) {
  const std::string pngs = " body.png battery.png frame.png";
  const AssetCase cases[] = {
      {"body.png", "missing", 3, "Unable to load the background bitmap: ", "Couldn't open body.png",
       " body.png"},
      {"body.png", "", 3, "Unable to load the background bitmap: ", nullptr, " body.png"},
      {"body.png", "not a picture\n", 3, "Unable to load the background bitmap: ", nullptr, " body.png"},
      {"battery.png", "missing", 4, "Unable to load the battery meter bitmap: ", "Couldn't open battery.png",
       " body.png battery.png"},
      {"battery.png", "GIF89a", 4, "Unable to load the battery meter bitmap: ", nullptr,
       " body.png battery.png"},
      {"frame.png", "missing", 5, "Unable to load the LR buttom's frame bitmap: ", "Couldn't open frame.png",
       " body.png battery.png frame.png"},
      {"frame.png", "", 5, "Unable to load the LR buttom's frame bitmap: ", nullptr,
       " body.png battery.png frame.png"},
      {"libmono.ttf", "missing", 7, "Error loading font: ", "Couldn't open libmono.ttf",
       " body.png battery.png frame.png TTF_Init libmono.ttf"},
      {"libmono.ttf", "", 7, "Error loading font: ", nullptr,
       " body.png battery.png frame.png TTF_Init libmono.ttf"},
      {"libmono.ttf", "not a font", 7, "Error loading font: ", nullptr,
       " body.png battery.png frame.png TTF_Init libmono.ttf"},
  };
  for (const AssetCase &c : cases) {
    SCOPED_TRACE(std::string(c.file) + " " + (std::string(c.content) == "missing" ? "missing" : "bad"));
    RunFolder folder(c.file, c.content);
    ChildRun run = RunProgram(folder);
    EXPECT_EQ(run.status, 1);
    std::vector<std::string> lines;
    std::stringstream s(run.out);
    for (std::string l; std::getline(s, l);) lines.push_back(l);
    // Must stop the test on a mismatch, since the lines are indexed below.
    ASSERT_EQ(lines.size(), 4u) << run.out;
    EXPECT_EQ(lines[0], JoystickLine);
    // Searching backwards from position 0 can only match at the start, so this is a prefix test.
    // It has to hold before the prefix is cut off, as substr throws when the line is shorter than
    // that.
    ASSERT_EQ(lines[1].rfind(c.message, 0), 0u) << lines[1];
    std::string error = lines[1].substr(strlen(c.message));
    if (c.error)
      EXPECT_EQ(error, c.error);
    else
      EXPECT_FALSE(error.empty());
    EXPECT_EQ(lines[2], "Error during initialization: Error " + std::to_string(c.code));
    EXPECT_EQ(lines[3], std::string("tried:") + c.tried) << "no later step is tried";
  }
}

// Covers codes 2 and 6, which no asset can cause. Each flag is set just before its run and cleared
// right after, so the second run gets past the video mode and fails only at TTF_Init.
TEST_F(AppStartup, FailingLibraryCallsStopWithTheirCode) {
  RunFolder folder;
  FailVideoMode = true;
  ChildRun video = RunProgram(folder);
  FailVideoMode = false;
  EXPECT_EQ(video.status, 1);
  EXPECT_EQ(video.out, std::string(JoystickLine) +
                           "\nUnable to set 320x240x16 video: no mode for this test\n"
                           "Error during initialization: Error 2\ntried:\n");

  FailTtfInit = true;
  ChildRun ttf = RunProgram(folder);
  FailTtfInit = false;
  EXPECT_EQ(ttf.status, 1);
  EXPECT_EQ(ttf.out, std::string(JoystickLine) +
                         "\nError initializing SDL_ttf: no fonts for this test\n"
                         "Error during initialization: Error 6\n"
                         "tried: body.png battery.png frame.png TTF_Init\n");
}

TEST_F(AppStartup, UnknownVideoDriverIsCodeOne) {
  RunFolder folder;
  // The driver is set in the child's environment only. SDL_Init fails before the joystick is
  // opened, so JoystickLine is absent from the expected log.
  ChildRun run = RunIn(folder, [] {
    setenv("SDL_VIDEODRIVER", "no-such-driver", 1);
    char name[] = "battmon";
    char *argv[] = {name, nullptr};
    return RunMonitor(1, argv);
  });
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Unable to init SDL: No available video device\nError during initialization: Error 1\n");
}

TEST_F(AppStartup, NoJoystickStillStartsAndFillsTheState) {
  RunFolder folder;
  ChildRun run = RunIn(folder, [] {
    char name[] = "battmon";
    char arg[] = "-debug";
    char *argv[] = {name, arg, nullptr};
    int argc = 2;
    int code = Init(argc, argv);
    // A null joystick is the expected result here, while the font, the tables and every surface
    // slot must be set. The mode comes from the -debug argument.
    bool filled = AppState.Joystick == nullptr && AppState.Font && AppState.BattLvs && AppState.BattPos &&
                  AppState.LRParts && AppState.LRPos && AppState.Mode == ModeDebug;
    for (int i = 0; i < SurfaceCount; ++i) filled = filled && AppState.Surfaces[i];
    // SDL_QUERY reads the cursor state without changing it; 0 means hidden. JoystickIndex would
    // still be -1 if no joystick had been asked for.
    printf("init %d filled %d cursor %d joystick %d\n", code, filled, SDL_ShowCursor(SDL_QUERY),
           JoystickIndex);
    return code;
  });
  EXPECT_EQ(run.status, 0);
  std::vector<std::string> lines;
  std::stringstream s(run.out);
  for (std::string l; std::getline(s, l);) lines.push_back(l);
  // Only the first and last lines are compared, so start-up may log others between them, such as
  // those about the mode.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines.front(), JoystickLine);
  EXPECT_EQ(lines.back(), "init 0 filled 1 cursor 0 joystick 0") << "joystick 0, the console's only input";
}

TEST_F(AppStartup, LoadImageKeepsOnlyTheConvertedPicture) {
  RunFolder folder;
  ChildRun run = RunIn(folder, [] {
    if (SDL_Init(SDL_INIT_VIDEO) < 0 || !SDL_SetVideoMode(320, 240, 16, 0)) return 98;
    // Cleared after the video mode is set, so the lists hold only what LoadImage does.
    Loaded.clear();
    Freed.clear();
    SDL_Surface *picture = LoadImage("body.png");
    bool loadedOnce = Loaded.size() == 1 && Loaded[0];
    bool loadedFreed = loadedOnce && Freed.size() == 1 && Freed[0] == Loaded[0];
    // Kept means a surface other than the loaded one, with four bytes a pixel and an alpha mask.
    bool converted = picture && picture != (loadedOnce ? Loaded[0] : nullptr) &&
                     picture->format->BytesPerPixel == 4 && picture->format->Amask != 0;
    // Comes after the checks above, because this call adds a null entry to Loaded and the size
    // would no longer be 1.
    SDL_Surface *missing = LoadImage("no-such.png");
    printf("loaded freed %d converted %d missing %d\n", loadedFreed, converted, missing == nullptr);
    SDL_FreeSurface(picture);
    SDL_Quit();
    return 0;
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "loaded freed 1 converted 1 missing 1\n");
}

TEST_F(AppStartup, SDLQuitRunsAtExitOnceSDLIsUp) {
  // The missing background ends the run right after SDL is up, with code 3, so RunMonitor returns
  // without entering the main loop. With the unknown driver SDL never comes up, and no SDL_Quit
  // line may appear.
  RunFolder folder("body.png");
  struct Case {
    const char *driver;
    std::string out;
  } cases[] = {
      {"dummy", std::string(JoystickLine) + "\nUnable to load the background bitmap: Couldn't open body.png\n"
                                            "Error during initialization: Error 3\nSDL_Quit\n"},
      {"no-such-driver",
       "Unable to init SDL: No available video device\nError during initialization: Error 1\n"},
  };
  for (const Case &c : cases) {
    SCOPED_TRACE(c.driver);
    ChildRun run = RunIn(folder, [&] {
      setenv("SDL_VIDEODRIVER", c.driver, 1);
      ReportQuit = true;
      char name[] = "battmon";
      char *argv[] = {name, nullptr};
      return RunMonitor(1, argv);  // returns to exit(): only the registration can call SDL_Quit
    });
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, c.out);
  }
}

// Shutdown frees the three pictures in slot order and closes the font, each once; the screen is SDL's.
TEST_F(AppStartup, ShutdownReleasesThePicturesAndTheFont) {
  RunFolder folder;
  ChildRun run = RunIn(folder, [] {
    char name[] = "battmon";
    char *argv[] = {name, nullptr};
    int argc = 1;
    if (Init(argc, argv) != 0) return 98;
    // Copied before Shutdown, so the comparison does not depend on what it leaves in the state.
    // The range starts at SlotBody and so leaves out the screen.
    std::vector<SDL_Surface *> pictures(AppState.Surfaces + SlotBody, AppState.Surfaces + SurfaceCount);
    TTF_Font *font = AppState.Font;
    // Init has already freed surfaces of its own, the loaded originals that LoadImage converts, so
    // the lists must start empty here.
    Freed.clear();
    Closed.clear();
    Shutdown();
    std::vector<SDL_Surface *> freed;  // no text line was drawn, so none is kept
    for (SDL_Surface *s : Freed)
      if (s) freed.push_back(s);
    // Comparing whole vectors checks the order and the number of calls as well as the pointers: a
    // picture freed twice would fail.
    printf("pictures freed %d font closed %d\n", freed == pictures, Closed == std::vector<TTF_Font *>{font});
    return 0;
  });
  EXPECT_EQ(run.status, 0) << run.out;
  EXPECT_NE(run.out.find("\nExited cleanly\npictures freed 1 font closed 1\n"), std::string::npos) << run.out;
}

}  // namespace
