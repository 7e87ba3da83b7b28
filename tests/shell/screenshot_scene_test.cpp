// GameManager, PictureSlime and IconPreview: the balance label, the panels hidden for a
// screenshot, the scene buttons, the capture routine and the icon row.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>

#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "platform/render.h"
#include "platform/ui.h"
#include "shell/game_manager.h"
#include "shell/icon_preview.h"
#include "shell/picture_slime.h"
#include "shell/picture_slime_png.h"
#include "tests/support/harness.h"
#include "toys/data.h"

namespace squish {
namespace {

// "Shots" holds both controllers, their labels and panels; the two scenes their buttons open are
// empty.
class ScreenshotScenes : public test::EngineTest {
protected:
    // The Step after loading lets both controllers write their labels, so a test starts with text
    // already in place.
    void SetUp() override {
        engine->SetBuildScenes({{"Shots", [this](Engine& e) { BuildShots(e); }},
                                {"SampleScene", [](Engine&) {}},
                                {"mainScene", [](Engine&) {}}});
        engine->LoadSceneNow("Shots");
        Step();
    }
    // Runs at every load of "Shots" and points game and picture at the new controllers, so a test
    // can keep using the same two members after a reload. Each label is a child of the panel its
    // controller hides.
    void BuildShots(Engine& e) {
        GameObject& canvas = e.CreateObject("Canvas");
        canvas.AddComponent<RectTransform>();
        canvas.AddComponent<Canvas>();
        GameObject& header = e.CreateObject("Header", &canvas.transform());
        GameObject& share = e.CreateObject("Share", &canvas.transform());
        Text& coins1 = e.CreateObject("Coins 1", &header.transform()).AddComponent<Text>();
        Text& coins2 = e.CreateObject("Coins 2", &share.transform()).AddComponent<Text>();
        GameObject& controllers = e.CreateObject("Controllers");
        game = &controllers.AddComponent<GameManager>();
        game->coinsText = &coins1;
        game->headerPanel = &header;
        picture = &controllers.AddComponent<PictureSlime>();
        picture->coinsText = &coins2;
        picture->ShareImagePanel = &share;
    }
    Ref<GameManager> game;
    Ref<PictureSlime> picture;
};

TEST_F(ScreenshotScenes, BothLabelsShowTheBalanceAndFollowItTheNextFrame) {
    EXPECT_EQ(game->coinsText->text, "0") << "no coins stored";
    EXPECT_EQ(picture->coinsText->text, "0");
    // Written straight to the store, with no call to either controller. The labels follow because
    // they read the balance again during the next frame.
    engine->prefs().SetInt("coins", 305);
    Step();
    EXPECT_EQ(game->coinsText->text, "305");
    EXPECT_EQ(picture->coinsText->text, "305");
}

TEST_F(ScreenshotScenes, BothLabelsShowWhatTheWalletAddsAndWhatABuySpends) {
    // The expected 340 is the 40 added here plus 300 for the watched ad, starting from an empty
    // wallet.
    Data::CoinsAddition(40);
    Data::RewardedAdWatched();
    Step();
    EXPECT_EQ(game->coinsText->text, "340");
    EXPECT_EQ(picture->coinsText->text, "340");
    EXPECT_EQ(engine->prefs().GetInt("coins", -1), 340) << "the wallet keeps the balance under the key \"coins\"";
    engine->prefs().SetInt("coins", 0);  // spent in the collection
    Step();
    EXPECT_EQ(game->coinsText->text, "0");
}

TEST_F(ScreenshotScenes, ScreenshotPanelsStayHiddenUntilTheSceneLoadsAgain) {
    game->OnScreenShotClick();
    picture->OnScreenShotClick();
    // Five taps in the middle of the screen with some frames between them: neither time nor touch
    // may bring the panels back.
    for (int i = 0; i < 5; ++i) {
        TouchDown(1, 640, 360);
        Step();
        TouchUp(1, 640, 360);
        Step();
    }
    EXPECT_FALSE(game->headerPanel->activeSelf());
    EXPECT_FALSE(picture->ShareImagePanel->activeSelf());
    // The load is carried out in the following Step. The panels checked after it are new objects
    // from BuildShots, not the hidden ones shown again.
    engine->LoadScene("Shots");
    Step();
    EXPECT_TRUE(game->headerPanel->activeSelf());
    EXPECT_TRUE(picture->ShareImagePanel->activeSelf());
}

TEST_F(ScreenshotScenes, HomeAndMainMenuButtonsOpenTheirScenes) {
    game->ClickOnHomeButton();
    Step();
    EXPECT_EQ(engine->activeScene().name, "SampleScene");
    // Opening "SampleScene" destroyed both controllers, so "Shots" must be loaded again before
    // picture can be used.
    engine->LoadSceneNow("Shots");
    Step();
    picture->OnMainMenuClick();
    Step();
    EXPECT_EQ(engine->activeScene().name, "mainScene");
}

// A screen whose pixel (x, y) encodes its own coordinates, so a capture shows where it read.
class ScreenPattern {
public:
    ScreenPattern() {
        // Fills the buffer row by row, starting from the row at y. Taking the coordinates modulo
        // 251 keeps them within a byte: x = 640 becomes 138 and x = 1279 becomes 24. The fixed
        // blue of 77 distinguishes pixels that were read from black ones that were not.
        SetScreenPixelReader([this](int x, int y, int w, int h, std::span<Color32> out) {
            ++reads;
            for (int j = 0; j < h; ++j)
                for (int i = 0; i < w; ++i)
                    out[static_cast<size_t>(j * w + i)] = {static_cast<std::uint8_t>((x + i) % 251),
                                                           static_cast<std::uint8_t>((y + j) % 251), 77, 255};
            return true;
        });
    }
    // The reader holds a pointer to this object, so it has to be removed before the object goes.
    ~ScreenPattern() { SetScreenPixelReader({}); }
    int reads = 0;
};

// The same pattern as the reader's, scaled from bytes to the 0 to 1 range that GetPixel returns.
Color Expected(int x, int y) {
    return {static_cast<float>(x % 251) / 255.0f, static_cast<float>(y % 251) / 255.0f, 77.0f / 255.0f, 1.0f};
}

// The tolerance is finer than one byte step, 1/255 or about 0.004, so reading a neighbouring pixel
// fails. Alpha is left out, since the captures are RGB24 and store none.
void ExpectColor(Color got, Color want, const std::string& where) {
    EXPECT_NEAR(got.r, want.r, 1e-3f) << where;
    EXPECT_NEAR(got.g, want.g, 1e-3f) << where;
    EXPECT_NEAR(got.b, want.b, 1e-3f) << where;
}

TEST_F(ScreenshotScenes, CaptureReadsTheWholeScreenAfterTheFrameIsDrawn) {
    ScreenPattern screen;
    bool rendered = false;
    // Starts at -1 so that the 0 expected later proves the render hook ran and found no read made
    // before it.
    int readsWhenRendered = -1;
    engine->render = [&] {
        rendered = true;
        readsWhenRendered = screen.reads;
    };
    picture->CaptureScreen();
    EXPECT_EQ(picture->image, nullptr) << "nothing read before the frame";
    Step();
    ASSERT_TRUE(rendered);
    EXPECT_EQ(readsWhenRendered, 0) << "read after the render, not before";
    ASSERT_NE(picture->image, nullptr);
    const Texture2D& image = *picture->image;
    EXPECT_EQ(image.width(), engine->screen.width);
    EXPECT_EQ(image.height(), engine->screen.height);
    EXPECT_EQ(image.format(), TextureFormat::RGB24);
    EXPECT_TRUE(image.mipChain());
    // The four corners and the middle of a 1280 x 720 screen, which would expose a shifted,
    // flipped or cropped capture.
    for (auto [x, y] : {std::pair{0, 0}, {1279, 0}, {0, 719}, {640, 360}, {1279, 719}})
        ExpectColor(image.GetPixel(x, y), Expected(x, y), std::to_string(x) + "," + std::to_string(y));
}

TEST_F(ScreenshotScenes, CaptureSizesReadTheLowerLeftCornerAndNoMore) {
    ScreenPattern screen;
    const auto capture = [&](int w, int h) {
        // Cleared before each capture, so a refused one returns null and not the picture from the
        // call before.
        picture->image = nullptr;
        picture->StartCoroutine(picture->ShareScreenShot(w, h));
        Step();
        return picture->image;
    };
    auto one = capture(1, 1);
    ASSERT_NE(one, nullptr);
    ExpectColor(one->GetPixel(0, 0), Expected(0, 0), "the single pixel is the lower left one");
    // Beyond the screen: the part on it is read, the rest stays black.
    auto big = capture(engine->screen.width + 10, 4);
    ASSERT_NE(big, nullptr);
    ExpectColor(big->GetPixel(engine->screen.width - 1, 3), Expected(engine->screen.width - 1, 3), "last column");
    ExpectColor(big->GetPixel(engine->screen.width + 5, 0), Color::Black(), "off the screen");
    Log::Clear();
    // A width of zero is refused with a message, and no texture is made.
    EXPECT_EQ(capture(0, 10), nullptr);
    EXPECT_TRUE(Log::Contains("no capture of 0 x 10 px"));
}

// The image rows of a PNG whose deflate stream is stored blocks (what EncodePng writes), with
// its size from the header; empty when the file is not laid out so.
struct PngPicture {
    int width = 0, height = 0;
    std::string rows;  // filter byte and RGB per row, top row first
};
// PNG stores its numbers with the highest byte first. Each char is cast to an unsigned byte before
// widening, because a signed char of 0x80 or more would otherwise fill the upper bits with ones.
// The caller must make sure four bytes are available from at.
std::uint32_t Big32(const std::string& b, size_t at) {
    return (std::uint32_t{static_cast<std::uint8_t>(b[at])} << 24) |
           (std::uint32_t{static_cast<std::uint8_t>(b[at + 1])} << 16) |
           (std::uint32_t{static_cast<std::uint8_t>(b[at + 2])} << 8) |
           std::uint32_t{static_cast<std::uint8_t>(b[at + 3])};
}
// Works in two passes: the first walks the chunks and joins the IDAT data, the second unpacks the
// stored blocks from it. Checksums are not verified, and compressed blocks are not understood.
PngPicture ReadStoredPng(const std::string& file) {
    PngPicture png;
    if (file.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return png;
    std::string z;
    // The chunks start after the 8-byte signature. Each is a 4-byte length, a 4-byte type, the
    // data and a 4-byte checksum, hence the advance of 12 + length and the data at offset 8.
    for (size_t at = 8; at + 8 <= file.size();) {
        const std::uint32_t length = Big32(file, at);
        const std::string type = file.substr(at + 4, 4);
        if (type == "IHDR") {
            png.width = static_cast<int>(Big32(file, at + 8));
            png.height = static_cast<int>(Big32(file, at + 12));
        }
        // The data is joined before it is unpacked, because the compressed stream may be split
        // over several IDAT chunks at any byte.
        if (type == "IDAT") z += file.substr(at + 8, length);
        at += 12 + length;
    }
    // Skips the two-byte zlib header. A stored block has five bytes in front of its data: a flag
    // byte, the length with its low byte first, and the complement of that length.
    for (size_t at = 2; at + 5 <= z.size();) {
        const size_t n = static_cast<std::uint8_t>(z[at + 1]) | (static_cast<std::uint8_t>(z[at + 2]) << 8);
        png.rows += z.substr(at + 5, n);
        // The lowest bit marks the last block. What follows is the checksum of the stream, which
        // must not be read as another block.
        if (z[at] & 1) break;
        at += 5 + n;
    }
    return png;
}

TEST_F(ScreenshotScenes, CaptureSavesAPngOfTheScreenAndSaysSavedAMoment) {
    ScreenPattern screen;
    test::TempDir pictures;
    GameObject* label = nullptr;
    Build([&](Engine& e) { label = &e.CreateObject("Saved"); });
    label->SetActive(false);
    picture->savedLabel = label;
    picture->picturesFolder = pictures.path() + "/Pictures";  // made when missing
    picture->CaptureScreen();
    Step();
    // An assertion that stops the test, since everything below depends on the file's path.
    ASSERT_FALSE(picture->lastSaved.empty());
    // Keeps what follows the last slash, so the pattern is matched against the file name alone.
    const std::string name = picture->lastSaved.substr(picture->lastSaved.rfind('/') + 1);
    EXPECT_TRUE(::testing::Matches(::testing::MatchesRegex("squish-[0-9]{8}-[0-9]{6}\\.png"))(name)) << name;
    EXPECT_TRUE(label->activeSelf());
    const PngPicture png = ReadStoredPng(pictures.Read("Pictures/" + name));
    ASSERT_EQ(png.width, engine->screen.width);
    ASSERT_EQ(png.height, engine->screen.height);
    // One filter byte plus three bytes per pixel: 3841 for a width of 1280.
    const size_t stride = static_cast<size_t>(png.width) * 3 + 1;
    ASSERT_EQ(png.rows.size(), stride * static_cast<size_t>(png.height));
    // The file's first row is the screen's top row.
    for (auto [x, y] : {std::pair{0, 0}, {1279, 0}, {17, 719}, {640, 360}}) {
        // Rows in the file run from top to bottom while y runs upwards, so the row is height - 1 -
        // y. For (17, 719) that is row 0, and the red byte is at 0 + 1 + 51 = 52.
        const size_t at = static_cast<size_t>(png.height - 1 - y) * stride + 1 + static_cast<size_t>(x) * 3;
        EXPECT_EQ(static_cast<std::uint8_t>(png.rows[at]), x % 251) << x << "," << y;
        EXPECT_EQ(static_cast<std::uint8_t>(png.rows[at + 1]), y % 251) << x << "," << y;
        EXPECT_EQ(static_cast<std::uint8_t>(png.rows[at + 2]), 77) << x << "," << y;
    }
    // A second picture in the same second keeps the first.
    const std::string first = picture->lastSaved;
    picture->CaptureScreen();
    Step();
    EXPECT_NE(picture->lastSaved, first);
    // A different path alone would not prove that the first picture survived, so its file is read
    // again.
    EXPECT_FALSE(pictures.Read("Pictures/" + name).empty());
    // The display time converted to frames at 60 per second, with two more as a margin, counted
    // from the second capture.
    Step(static_cast<int>(PictureSlime::kSavedSeconds * 60.0f) + 2);
    EXPECT_FALSE(label->activeSelf()) << "the label goes after a moment";
}

TEST_F(ScreenshotScenes, ACaptureThatCannotBeWrittenLogsOneLineAndShowsNothing) {
    ScreenPattern screen;
    test::TempDir pictures;
    // A plain file sits where the folder should be, so the folder cannot be created and the write
    // has to fail.
    pictures.Write("not-a-folder", "x");
    GameObject* label = nullptr;
    Build([&](Engine& e) { label = &e.CreateObject("Saved"); });
    label->SetActive(false);
    picture->savedLabel = label;
    picture->picturesFolder = pictures.File("not-a-folder");
    Log::Clear();
    picture->CaptureScreen();
    Step();
    EXPECT_EQ(Log::Errors().size(), 1u);
    EXPECT_TRUE(Log::Contains("not-a-folder"));
    EXPECT_TRUE(picture->lastSaved.empty());
    EXPECT_FALSE(label->activeSelf());
    // Saving is a separate step after reading the screen, so a failed write does not discard the
    // texture.
    ASSERT_NE(picture->image, nullptr) << "the capture itself is kept";
}

class IconPreviewTest : public test::EngineTest {
protected:
    // An icon row under a canvas at a world position away from the origin, made from `count` pictures.
    IconPreview& MakeRow(int count) {
        // The row belongs to the engine, so the returned reference is good for the length of the
        // test. The list is filled after the component is added but still inside Build, and the
        // row has made its icons by the time Build returns, so the tests need no Step.
        IconPreview* row = nullptr;
        Build([&](Engine& e) {
            GameObject& canvas = e.CreateObject("Canvas");
            canvas.AddComponent<RectTransform>();
            canvas.AddComponent<Canvas>();
            GameObject& object = e.CreateObject("Icons", &canvas.transform());
            // Away from the origin, so an icon that took its parent's position would be told apart
            // from one that kept its own.
            object.transform().localPosition = {3.0f, 2.0f, 0.0f};
            object.AddComponent<RectTransform>();
            row = &object.AddComponent<IconPreview>();
            for (int i = 0; i < count; ++i) {
                auto texture = std::make_shared<Texture2D>(8, 8);
                row->icons.push_back(Sprite::Create(texture, Rect{0, 0, 8, 8}));
            }
        });
        return *row;
    }
};

TEST_F(IconPreviewTest, MakesOneIconImagePerPictureInOrder) {
    IconPreview& row = MakeRow(3);
    Transform& t = row.transform();
    ASSERT_EQ(t.childCount(), 3);
    for (int i = 0; i < 3; ++i) {
        GameObject& icon = t.GetChild(i).gameObject();
        EXPECT_EQ(icon.name, "icon" + std::to_string(i));
        ASSERT_NE(icon.GetComponent<Image>(), nullptr);
        EXPECT_EQ(icon.GetComponent<Image>()->sprite, row.icons[static_cast<size_t>(i)]);
        EXPECT_NE(icon.GetComponent<RectTransform>(), nullptr);
        EXPECT_EQ(icon.transform().position(), Vector3::Zero()) << "made at the origin, its world position kept";
    }
    EXPECT_EQ(row.icon.get(), &t.GetChild(2).gameObject()) << "the icon made last";
    // Order is judged by the screen rectangles, because the world position of every icon is the
    // same.
    const float x0 = t.GetChild(0).gameObject().GetComponent<RectTransform>()->ScreenRect().x;
    const float x1 = t.GetChild(1).gameObject().GetComponent<RectTransform>()->ScreenRect().x;
    EXPECT_GT(x1, x0) << "side by side, left to right";
}

TEST_F(IconPreviewTest, AnEmptyListMakesNothing) {
    IconPreview& row = MakeRow(0);
    EXPECT_EQ(row.transform().childCount(), 0);
    EXPECT_FALSE(row.icon);
}

// Where the pictures go: the environment's pictures folder when it is an absolute path, else the
// home's Pictures, else nowhere.
struct FolderCase {
    // Used as the test's name, while the next two fields are the environment given to it and
    // folder is the expected result.
    const char* name;
    const char* pictures;  // nullptr: unset
    const char* home;
    const char* folder;
};
void PrintTo(const FolderCase& c, std::ostream* os) { *os << c.name; }
class PicturesFolderTest : public ::testing::TestWithParam<FolderCase> {
protected:
    // A null value means the variable is removed, since setenv needs a real string. The last
    // argument makes it overwrite an existing value.
    static void Set(const char* key, const char* value) {
        if (value)
            setenv(key, value, 1);
        else
            unsetenv(key);
    }
    static std::string Get(const char* key) {
        // getenv returns null for an unset variable, which cannot be made into a string. The
        // marker keeps unset apart from set but empty, and TearDown turns it back into a removal.
        const char* v = std::getenv(key);
        return v ? v : "\x01unset";
    }
    // The environment belongs to the whole process, so both variables are saved before a case
    // changes them and restored afterwards for the other tests.
    void SetUp() override {
        savedPictures_ = Get("XDG_PICTURES_DIR");
        savedHome_ = Get("HOME");
    }
    void TearDown() override {
        Set("XDG_PICTURES_DIR", savedPictures_ == "\x01unset" ? nullptr : savedPictures_.c_str());
        Set("HOME", savedHome_ == "\x01unset" ? nullptr : savedHome_.c_str());
    }
    std::string savedPictures_, savedHome_;
};

TEST_P(PicturesFolderTest, FollowsTheEnvironment) {
    Set("XDG_PICTURES_DIR", GetParam().pictures);
    Set("HOME", GetParam().home);
    EXPECT_EQ(PicturesFolder(), GetParam().folder);
}

// "pics" is relative and falls through to the home folder. In the last case the home is relative
// too, so it does not count either and no folder remains.
INSTANTIATE_TEST_SUITE_P(Environment, PicturesFolderTest,
                         ::testing::Values(FolderCase{"PicturesDirWins", "/srv/pics", "/home/a", "/srv/pics"},
                                           FolderCase{"RelativePicturesDirIsIgnored", "pics", "/home/a",
                                                      "/home/a/Pictures"},
                                           FolderCase{"HomeAlone", nullptr, "/home/a", "/home/a/Pictures"},
                                           FolderCase{"NeitherIsNowhere", nullptr, "relative", ""}),
                         [](const ::testing::TestParamInfo<FolderCase>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace squish
