// "ChooseCustomSlimeScene": the slime collection. A title bar (home, title, coin balance, a
// button to the coin toy), and a scrolling column of prepared headers and rows of two bowls
// that the collection shows as it lists the designed slimes of the save file and the
// predefined slimes. A locked bowl is bought with coins through the scene's StaticScript; when
// the balance is too low its dialog offers the coin toy.
#include <string>

#include "content/ambient_pictures.h"
#include "content/assets.h"
#include "content/bowls.h"
#include "content/build.h"
#include "content/coin_balance.h"
#include "content/menu_kit.h"
#include "content/predefined_slimes.h"
#include "content/scene_kit.h"
#include "content/slime_skins.h"
#include "content/sprites.h"
#include "content/textures.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "slimes/slime_scroll_view.h"
#include "slimes/static_script.h"

namespace squish {

namespace {

constexpr Color kBackdropTop{0.36f, 0.27f, 0.58f, 1.0f};
constexpr Color kBackdropBottom{0.16f, 0.13f, 0.32f, 1.0f};
constexpr Color kCard{0.98f, 0.96f, 1.0f, 0.94f};
constexpr Color kInk{0.24f, 0.20f, 0.36f, 1.0f};
constexpr Color kAccent{1.0f, 0.62f, 0.26f, 1.0f};
constexpr Color kLockShade{0.12f, 0.09f, 0.24f, 0.55f};

// The prepared rows and headers bound the list: enough for every predefined slime and 2 *
// (kPreparedRows - predefined rows) designed ones.
constexpr int kPreparedRows = 72;
constexpr int kPreparedHeaders = 24;
constexpr float kColumnWidth = 780.0f;  // canvas units
// Leaves a card 292 units high after the inset in CreateBowl. The bowl's picture with its offset
// takes the top 218, and 74 remain for the name.
constexpr float kRowHeight = 300.0f;
constexpr float kHeaderHeight = 64.0f;
constexpr float kPictureSize = 210.0f;  // the bowl's layers, square

// The one anchor serves as minimum and maximum, so `size` is the button's real size and does not
// follow the parent. The button starts without an action; the caller adds the listener.
Button& CreateButton(Engine& engine, const std::string& name, Transform& parent, Vector2 anchor, Vector2 pivot,
                     Vector2 position, Vector2 size, Color color, const std::string& label, int fontSize = 26) {
    RectTransform& rect = CreateRect(engine, name, parent, anchor, anchor, pivot, position, size);
    Image& face = rect.gameObject().AddComponent<Image>();
    face.sprite = ContentAssets::Get().Panel();
    face.type = ImageType::Sliced;
    face.color = color;
    Button& button = rect.gameObject().AddComponent<Button>();
    button.targetGraphic = &face;
    Text& text = CreateLabel(engine, name + " Label", rect.transform(), label, fontSize, TextAnchor::MiddleCenter,
                             Color::White(), {0.5f, 0.5f}, {0, 0}, size);
    text.bold = true;
    return button;
}

// Gives each layer the same top-centred square, 8 units below the card's edge, so that pictures
// drawn for one shared frame fall exactly on each other. Raycasts are off so that a tap on the
// bowl reaches the card's button.
Image& CreateLayer(Engine& engine, const std::string& name, Transform& parent, std::shared_ptr<Sprite> sprite) {
    RectTransform& rect = CreateRect(engine, name, parent, {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -8},
                                     {kPictureSize, kPictureSize});
    Image& image = rect.gameObject().AddComponent<Image>();
    image.sprite = std::move(sprite);
    image.raycastTarget = false;
    return image;
}

// One bowl card: the glass bowl around the slime and its decoration, the name under it, and the
// lock overlay with the price.
Slimebowl& CreateBowl(Engine& engine, const std::string& name, Transform& row, float anchorX) {
    ContentAssets& assets = ContentAssets::Get();
    // The anchors cover half of the row and the negative size insets the card: in the 780 unit
    // column a half is 390, less 24 gives a card 366 wide, with 12 free on either side and so 24
    // between the two cards.
    RectTransform& card =
        CreateRect(engine, name, row, {anchorX, 0}, {anchorX + 0.5f, 1}, {0.5f, 0.5f}, {0, 0}, {-24, -8});
    Image& face = card.gameObject().AddComponent<Image>();
    face.sprite = assets.Panel();
    face.type = ImageType::Sliced;
    face.color = kCard;
    Button& button = card.gameObject().AddComponent<Button>();
    button.targetGraphic = &face;
    Slimebowl& bowl = card.gameObject().AddComponent<Slimebowl>();
    // The operation is looked up by name, so this string must match the one Slimebowl answers to.
    button.onClick.AddListener(OperationCall(bowl, "OnBtnClick"));

    // Later siblings are drawn over earlier ones, so the order of creation is the order of depth:
    // back glass, slime, decoration, front glass, then the name and the lock. Slime and decoration
    // start without a sprite because they depend on the slime that the bowl comes to show.
    CreateLayer(engine, "Bowl Back", card.transform(), BowlBackSprite());
    bowl.slimeImage = &CreateLayer(engine, "Slime", card.transform(), nullptr);
    bowl.decorationImage = &CreateLayer(engine, "Decoration", card.transform(), nullptr);
    CreateLayer(engine, "Bowl Front", card.transform(), BowlFrontSprite());
    Text& label = CreateLabel(engine, "Name", card.transform(), "", 26, TextAnchor::MiddleCenter, kInk, {0.5f, 0.0f},
                              {0, 40}, {340, 40});
    label.bold = true;
    bowl.slimeName = &label;

    // Stretched over the whole card, with the padlock and the price tag as children, so switching
    // this one object shows or hides all of them.
    RectTransform& lock = CreateRect(engine, "Lock", card.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& shade = lock.gameObject().AddComponent<Image>();
    shade.sprite = assets.Panel();
    shade.type = ImageType::Sliced;
    shade.color = kLockShade;
    shade.raycastTarget = false;  // the tap goes to the card
    RectTransform& padlock =
        CreateRect(engine, "Padlock", lock.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 40}, {72, 72});
    Image& padlockImage = padlock.gameObject().AddComponent<Image>();
    padlockImage.sprite = MakeLockSprite(96);
    padlockImage.raycastTarget = false;
    RectTransform& tag = CreateRect(engine, "Price Tag", lock.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0, -40}, {170, 52});
    Image& tagFace = tag.gameObject().AddComponent<Image>();
    tagFace.sprite = assets.Panel();
    tagFace.type = ImageType::Sliced;
    tagFace.color = kAccent;
    tagFace.raycastTarget = false;
    RectTransform& coin =
        CreateRect(engine, "Coin", tag.transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {8, 0}, {38, 38});
    Image& coinImage = coin.gameObject().AddComponent<Image>();
    coinImage.sprite = MakeCoinSprite(48);
    coinImage.raycastTarget = false;
    Text& price = CreateLabel(engine, "Price", tag.transform(), "", 28, TextAnchor::MiddleCenter, Color::White(),
                              {0.5f, 0.5f}, {20, 0}, {120, 48});
    price.bold = true;
    bowl.price = &price;
    bowl.lockScr = &lock.gameObject();
    lock.gameObject().SetActive(false);
    return bowl;
}

// Takes the column's full width and a fixed height; the position stays 0 because the layout group
// on `content` places the row. It starts inactive, and inactive children take no room in the
// layout, so prepared rows that are not used leave no gap.
GameObject& CreateRow(Engine& engine, Transform& content, int index) {
    RectTransform& row = CreateRect(engine, "Slime Row " + std::to_string(index), content, {0, 1}, {1, 1}, {0.5f, 1.0f},
                                    {0, 0}, {0, kRowHeight});
    SlimesRow& slimes = row.gameObject().AddComponent<SlimesRow>();
    slimes.slimeObj1 = &CreateBowl(engine, "Left Bowl", row.transform(), 0.0f);
    slimes.slimeObj2 = &CreateBowl(engine, "Right Bowl", row.transform(), 0.5f);
    row.gameObject().SetActive(false);
    return row.gameObject();
}

// Hidden at first and placed by the layout group, as a row is.
GameObject& CreateHeader(Engine& engine, Transform& content, int index) {
    RectTransform& rect = CreateRect(engine, "Header " + std::to_string(index), content, {0, 1}, {1, 1}, {0.5f, 1.0f},
                                     {0, 0}, {0, kHeaderHeight});
    HeaderRow& header = rect.gameObject().AddComponent<HeaderRow>();
    // Being 24 narrower than the header and shifted 12 to the right puts the title's left edge 24
    // units in and its right edge flush with the header's.
    RectTransform& titleRect =
        CreateRect(engine, "Title", rect.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {12, 4}, {-24, 0});
    Text& title = titleRect.gameObject().AddComponent<Text>();
    title.fontSize = 34;
    title.bold = true;
    title.alignment = TextAnchor::MiddleLeft;
    title.color = Color::White();
    title.raycastTarget = false;
    header.headerTitle = &title;
    // Ends 12 units short on each side, which lines it up with the outer edges of the cards below.
    RectTransform& line =
        CreateRect(engine, "Underline", rect.transform(), {0, 0}, {1, 0}, {0.5f, 0.0f}, {0, 4}, {-24, 3});
    Image& lineImage = line.gameObject().AddComponent<Image>();
    lineImage.color = {1.0f, 1.0f, 1.0f, 0.35f};
    lineImage.raycastTarget = false;
    rect.gameObject().SetActive(false);
    return rect.gameObject();
}

// The low-balance dialog of StaticScript: hidden until a bowl costs more than the balance.
GameObject& CreateLowBalanceDialog(Engine& engine, Transform& ui) {
    RectTransform& dim = CreateRect(engine, "Dialogue", ui, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& dimImage = dim.gameObject().AddComponent<Image>();
    dimImage.color = {0.05f, 0.03f, 0.12f, 0.6f};  // catches taps meant for the list below
    RectTransform& panel =
        CreateRect(engine, "Panel", dim.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {560, 300});
    Image& panelImage = panel.gameObject().AddComponent<Image>();
    panelImage.sprite = ContentAssets::Get().Panel();
    panelImage.type = ImageType::Sliced;
    panelImage.color = kCard;
    CreateLabel(engine, "Title", panel.transform(), "Not enough coins", 38, TextAnchor::MiddleCenter, kInk,
                {0.5f, 1.0f}, {0, -56}, {520, 56})
        .bold = true;
    CreateLabel(engine, "Message", panel.transform(), "Rub the coin toy to earn more.", 26, TextAnchor::MiddleCenter,
                kInk, {0.5f, 0.5f}, {0, 10}, {520, 40});
    // Both buttons hang from the panel's bottom centre, 120 to either side and 220 wide: they span
    // -230 to -10 and 10 to 230, a gap of 20.
    Button& rub = CreateButton(engine, "Rub For Coins", panel.transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {-120, 34},
                               {220, 64}, kAccent, "Rub for coins");
    rub.onClick.AddListener([&engine] { engine.LoadScene("Coins"); });
    Button& close = CreateButton(engine, "Close", panel.transform(), {0.5f, 0.0f}, {0.5f, 0.0f}, {120, 34}, {220, 64},
                                 {0.55f, 0.50f, 0.70f, 1.0f}, "Close");
    // The listener keeps its own Ref and tests it first, so a click does nothing once the Ref is
    // empty.
    const Ref<GameObject> dialog(&dim.gameObject());
    close.onClick.AddListener([dialog] {
        if (dialog) dialog->SetActive(false);
    });
    dim.gameObject().SetActive(false);
    return dim.gameObject();
}

}  // namespace

// Builds and wires the objects but shows no slimes yet: SlimeScrollView lists the designed ones
// after its load delay, and the call queued near the end adds the predefined ones. Objects under
// `ui` are drawn in the order they are made, so the backdrop has to come first.
void BuildCollectionScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    CreateCamera(engine, "Main Camera", {0, 0, -10}, Quaternion::Identity(), 60.0f, kBackdropBottom);
    Canvas& canvas = CreateCanvas(engine, "Canvas");
    Transform& ui = canvas.transform();
    RectTransform& backdrop = CreateRect(engine, "Backdrop", ui, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& backdropImage = backdrop.gameObject().AddComponent<Image>();
    backdropImage.sprite = Sprite::Create(MakeGradientTexture(kBackdropBottom, kBackdropTop), {0, 0, 4, 256});
    backdropImage.raycastTarget = false;

    // ---- the title bar
    Button& home =
        CreateButton(engine, "Home", ui, {0, 1}, {0, 0.5f}, {28, -52}, {120, 60}, {0.55f, 0.46f, 0.86f, 1.0f}, "Home");
    home.onClick.AddListener([&engine] { engine.LoadScene("mainScene"); });
    engine.CreateObject("Back Key").AddComponent<BackKeyLoads>().sceneName = "mainScene";
    CreateLabel(engine, "Title", ui, "Pick a slime", 44, TextAnchor::MiddleLeft, Color::White(), {0, 1}, {420, -52},
                {420, 64})
        .bold = true;
    // The pill's right edge lies 270 units from the canvas edge. The button beside it takes 28 to
    // 248, which leaves 22 between them.
    CreateCoinBalance(engine, ui, {-270, -52});
    Button& rub =
        CreateButton(engine, "Rub For Coins", ui, {1, 1}, {1, 0.5f}, {-28, -52}, {220, 60}, kAccent, "Rub for coins");
    rub.onClick.AddListener([&engine] { engine.LoadScene("Coins"); });

    // ---- the list
    RectTransform& view =
        CreateRect(engine, "Slime List", ui, {0.5f, 0}, {0.5f, 1}, {0.5f, 1.0f}, {0, -100}, {kColumnWidth, -108});
    // Cuts off rows that scroll out of the view, which would otherwise be drawn across the title
    // bar. The view starts 100 units below the canvas top and is 108 shorter than the canvas, so 8
    // stay free at the bottom.
    view.gameObject().AddComponent<RectMask2D>();
    Image& viewHit = view.gameObject().AddComponent<Image>();  // takes the drags between the bowls
    viewHit.color = {0, 0, 0, 0};
    ScrollRect& scroll = view.gameObject().AddComponent<ScrollRect>();
    scroll.horizontal = false;
    RectTransform& content =
        CreateRect(engine, "Content", view.transform(), {0, 1}, {1, 1}, {0.5f, 1.0f}, {0, 0}, {0, kRowHeight});
    scroll.content = &content;
    // Stacks the active headers and rows in child order: one header and one row take 64 + 14 + 300
    // = 378 units before the padding.
    VerticalLayoutGroup& column = content.gameObject().AddComponent<VerticalLayoutGroup>();
    column.spacing = 14.0f;
    column.padding = {0.0f, 0.0f, 6.0f, 40.0f};

    // A child of the canvas and not of the view, whose mask would cut it off: its left edge is at
    // 390 + 18 = 408 from the centre, 18 units outside the column.
    RectTransform& bar = CreateRect(engine, "Scrollbar", ui, {0.5f, 0}, {0.5f, 1}, {0.0f, 1.0f},
                                    {kColumnWidth * 0.5f + 18.0f, -110}, {14, -130});
    Image& track = bar.gameObject().AddComponent<Image>();
    track.sprite = assets.RoundedBar();
    track.type = ImageType::Sliced;
    track.color = {1.0f, 1.0f, 1.0f, 0.15f};
    Scrollbar& scrollbar = bar.gameObject().AddComponent<Scrollbar>();
    // Puts the value 1 at the top, as a vertical ScrollRect counts it; the opposite direction
    // would move the handle against the list.
    scrollbar.direction = ScrollbarDirection::BottomToTop;
    RectTransform& handle = CreateRect(engine, "Handle", bar.transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& handleImage = handle.gameObject().AddComponent<Image>();
    handleImage.sprite = assets.RoundedBar();
    handleImage.type = ImageType::Sliced;
    handleImage.color = {1.0f, 1.0f, 1.0f, 0.6f};
    scrollbar.handleRect = &handle;
    scrollbar.targetGraphic = &handleImage;
    scroll.verticalScrollbar = &scrollbar;

    // ---- the collection
    GameObject& collection = engine.CreateObject("Slime Scroll View");
    SlimeScrollView& slimes = collection.AddComponent<SlimeScrollView>();
    // Everything is made up front, 24 headers and then 72 rows with 144 bowls, all inactive, and
    // the two vectors hold them in the order they are made.
    for (int i = 0; i < kPreparedHeaders; ++i)
        slimes.rowHeader.emplace_back(&CreateHeader(engine, content.transform(), i));
    for (int i = 0; i < kPreparedRows; ++i) slimes.rowSlime.emplace_back(&CreateRow(engine, content.transform(), i));
    // The two vectors run in parallel: entry i of one belongs to entry i of the other, so both get
    // one push for each slime. Slimes with the same slimeTexture share a picture, since
    // PredefinedBowlPicture makes one per texture.
    for (const PredefinedSlime& slime : PredefinedSlimes()) {
        slimes.preDefineSlimes.push_back(std::make_shared<UserSlimeData>(slime.record));
        slimes.preDefineSlimeTextures.push_back(PredefinedBowlPicture(slime.record.slimeTexture));
    }
    // Designed slimes by type: the collection's entries (SlimeScrollView::GetUserSlimeTextures)
    // and the play scene's designed textures are listed in the same type order.
    for (int k = 0; k < kDesignedSkinCount; ++k) slimes.userCreatedSlimeTextures.push_back(DesignedBowlPicture(k));
    // The order of this list alone fixes the index: sprinkles 0, glitter 1, dots 2. A pattern put
    // anywhere but at the end would move the ones after it.
    for (DecorationPattern pattern :
         {DecorationPattern::Sprinkles, DecorationPattern::Glitter, DecorationPattern::Dots})
        slimes.decorationTextures.push_back(MakeBowlDecorationPicture(pattern));
    // The predefined section follows the designed one, which is built kLoadDelay after start-up.
    slimes.Invoke("CreatePreDefineSlimes", SlimeScrollView::kLoadDelay + 0.05f);

    // The dialog is made last under `ui`, so it lies over the list and the title bar and gets the
    // touches first.
    StaticScript& shop = engine.CreateObject("StaticScript").AddComponent<StaticScript>();
    shop.Dialogue = &CreateLowBalanceDialog(engine, ui);
}

}  // namespace squish
