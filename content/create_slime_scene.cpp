// "CreateSlime": the slime designer. The preview slime sits on the left under its own light; the
// right-hand card shows one step at a time (bases, colours, decorations, names), the kneading bar
// between them, and the play-with-it card after saving. The pictures on the base, colour and
// decoration buttons are drawn from the materials the preview and the play scene use.
#include <string>
#include <vector>

#include "ads/ad_manager.h"
#include "content/assets.h"
#include "content/build.h"
#include "content/designer_content.h"
#include "content/designer_pictures.h"
#include "content/menu_kit.h"
#include "content/scene_kit.h"
#include "content/sprites.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "simulation/mesh_deformer.h"
#include "simulation/mesh_deformer_input.h"
#include "simulation/mouse_drag.h"
#include "slimes/create_slimes.h"

namespace squish {

namespace {

// Builds the slime designer screen in one pass and leaves the running of it to CreateSlimes. Ui
// makes the cards, tiles and buttons, GridSpot places tiles inside a card, and
// BuildCreateSlimeScene first creates the preview, its input and the ads, then the designer that
// is given them. Each card it builds after that is stored in a designer field, and the presses are
// bound to designer methods, so control returns to CreateSlimes with every click. The dialog for
// leaving is built last because it has to cover the rest of the canvas.
constexpr Color kBackdrop{0.86f, 0.84f, 0.98f, 1.0f};
constexpr Color kCard{0.99f, 0.98f, 1.0f, 1.0f};
constexpr Color kInk{0.25f, 0.21f, 0.38f, 1.0f};
constexpr Color kSoftInk{0.45f, 0.41f, 0.58f, 1.0f};
constexpr Color kAccent{0.60f, 0.44f, 0.94f, 1.0f};
constexpr Color kTile{0.93f, 0.91f, 0.99f, 1.0f};
// The grids below are laid out by hand against this height and nothing clips or scrolls them, so a
// smaller card or an extra row of tiles needs new numbers there.
constexpr Vector2 kCardSize{600.0f, 600.0f};  // canvas units
// Pixel side of the rendered base pictures only; the colour and decoration pictures are requested
// without a size. A base picture is shown 112 canvas units wide (128 - 16).
constexpr int kPicturePixels = 160;

// Helpers that share one rounded sprite, so every face has the same corners. The object lives only
// while the scene is being built, so click handlers must not capture it.
struct Ui {
    Engine& engine;
    CreateSlimes& designer;
    std::shared_ptr<Sprite> rounded = MakeRoundedRectSprite(96, 96, 28);

    // Adds the rounded background to a rect and returns the image, so that a caller can still swap
    // its sprite. Slicing keeps the corners unstretched at any size. Pass `hit` as false for
    // decoration, and leave it true for whatever must receive presses.
    Image& Face(RectTransform& rect, Color color, bool hit = true) {
        Image& image = rect.gameObject().AddComponent<Image>();
        image.sprite = rounded;
        image.type = ImageType::Sliced;
        image.color = color;
        image.raycastTarget = hit;
        return image;
    }

    // A card on the right of the screen, hidden unless `shown`, with its title.
    GameObject& Card(Transform& parent, const std::string& name, const std::string& title, const std::string& hint,
                     bool shown, Vector2 size = kCardSize) {
        // Anchor and pivot are both at the middle of the right edge, so the card stays 36 units
        // from the right side of the canvas and 24 below its middle, whatever the screen width or
        // the card size.
        RectTransform& card =
            CreateRect(engine, name, parent, {1.0f, 0.5f}, {1.0f, 0.5f}, {1.0f, 0.5f}, {-36.0f, -24.0f}, size);
        Face(card, kCard, false);
        Text& heading = CreateLabel(engine, "Title", card.transform(), title, 40, TextAnchor::MiddleCenter, kInk,
                                    {0.5f, 1.0f}, {0.0f, -50.0f}, {560.0f, 56.0f});
        heading.bold = true;
        CreateLabel(engine, "Hint", card.transform(), hint, 22, TextAnchor::MiddleCenter, kSoftInk, {0.5f, 1.0f},
                    {0.0f, -92.0f}, {560.0f, 32.0f});
        card.gameObject().SetActive(shown);
        return card.gameObject();
    }

    Button& MakeButton(Transform& parent, const std::string& name, Vector2 anchor, Vector2 position, Vector2 size,
                       Color color) {
        // One point serves as both anchors and the pivot is the centre, so `position` is the
        // offset from that anchor to the middle of the button, which is also what GridSpot
        // returns.
        RectTransform& rect = CreateRect(engine, name, parent, anchor, anchor, {0.5f, 0.5f}, position, size);
        Image& face = Face(rect, color);
        Button& button = rect.gameObject().AddComponent<Button>();
        button.targetGraphic = &face;
        return button;
    }

    Button& TextButton(Transform& parent, const std::string& name, const std::string& label, Vector2 anchor,
                       Vector2 position, Vector2 size, Color color, Color ink = Color::White()) {
        Button& button = MakeButton(parent, name, anchor, position, size, color);
        Text& text = CreateLabel(engine, "Label", button.transform(), label, 26, TextAnchor::MiddleCenter, ink,
                                 {0.5f, 0.5f}, {0.0f, 0.0f}, size);
        text.bold = true;
        return button;
    }

    // A tile with a picture and, when `caption` is not empty, a caption under it.
    Button& PictureButton(Transform& parent, const std::string& name, std::shared_ptr<Sprite> picture,
                          const std::string& caption, Vector2 position, Vector2 size) {
        Button& button = MakeButton(parent, name, {0.5f, 1.0f}, position, size, kTile);
        // Without a caption the picture nearly fills the tile: 118 - 8 = 110 units for a colour.
        // With one it is narrower, 128 - 16 = 112 for a base, and the rest of the taller tile is
        // left for the words.
        const float pictureSide = caption.empty() ? size.x - 8.0f : size.x - 16.0f;
        RectTransform& art = CreateRect(engine, "Picture", button.transform(), {0.5f, 1.0f}, {0.5f, 1.0f}, {0.5f, 1.0f},
                                        {0.0f, -4.0f}, {pictureSide, pictureSide});
        Image& image = art.gameObject().AddComponent<Image>();
        image.sprite = std::move(picture);
        image.preserveAspect = true;
        // The tile's own face takes the press, so the picture on top of it stays out of hit
        // testing.
        image.raycastTarget = false;
        if (!caption.empty())
            CreateLabel(engine, "Caption", button.transform(), caption, 20, TextAnchor::MiddleCenter, kInk,
                        {0.5f, 0.0f}, {0.0f, 20.0f}, {size.x, 28.0f});
        return button;
    }
};

// Where tile `i` of a grid of `columns` goes inside a card (top centre anchored), canvas units.
Vector2 GridSpot(int i, int columns, Vector2 tile, float gap, float top) {
    // The grid is centred on x = 0 and grows downwards from `top`, which is negative because y
    // points up. For base 5 with 4 columns, 128 x 176 tiles and a gap of 12, the width is 548, the
    // column 1 and the row 1, giving x = -274 + 64 + 140 = -70 and y = -128 - 88 - 188 = -404. The
    // result is the tile's centre. `columns` must not be zero.
    const float width = static_cast<float>(columns) * tile.x + static_cast<float>(columns - 1) * gap;
    const int column = i % columns, row = i / columns;
    return {-width * 0.5f + tile.x * 0.5f + static_cast<float>(column) * (tile.x + gap),
            top - tile.y * 0.5f - static_cast<float>(row) * (tile.y + gap)};
}

}  // namespace

void BuildCreateSlimeScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    CreateCamera(engine, "Main Camera", {0.0f, 0.35f, -6.5f}, Quaternion::Euler(3.0f, 0.0f, 0.0f), 40.0f, kBackdrop);
    Light& light = CreateDirectionalLight(engine, Quaternion::Euler(40.0f, 25.0f, 0.0f), 1.0f, {1.0f, 0.97f, 0.95f, 1});
    // A weak fill from the opposite side (205 = 25 + 180 degrees) at about a third of the main
    // light's strength. Only the main light is handed to the designer.
    CreateDirectionalLight(engine, Quaternion::Euler(20.0f, 205.0f, 0.0f), 0.35f, {0.85f, 0.88f, 1.0f, 1.0f});
    engine.CreateObject("Audio Listener").AddComponent<AudioListener>();
    AdManager& ads = engine.CreateObject("Ad Manager").AddComponent<AdManager>();
    ConfigureAdManager(ads);

    // ---- the preview: decoration layer in slot 0 over the body in slot 1, hidden until a base is picked
    const std::vector<std::shared_ptr<Material>> bodies = MakeDesignerBodyMaterials();
    auto decoration = MakeDecorationMaterial(assets.Decoration(DecorationPattern::Sprinkles), {2.0f, 2.0f});
    // Left of the camera's axis, since the cards take the right of the screen. The shadow follows
    // this x and z but has its own fixed height, so raising or lowering the slime means changing
    // that number too.
    const Vector3 previewAt{-2.05f, -0.25f, 0.0f};
    GameObject& preview = CreateMeshObject(engine, "Preview Slime", assets.Sphere(MeshDetail::Medium),
                                           {decoration, bodies[0]}, previewAt, {1.5f, 1.5f, 1.5f});
    MeshDeformer& springs = preview.AddComponent<MeshDeformer>();
    preview.AddComponent<MouseDrag>();
    preview.SetActive(false);
    MeshDeformerInput& input = engine.CreateObject("Mesh Deformer Input").AddComponent<MeshDeformerInput>();
    (void)springs;
    CreateShadow(engine, {previewAt.x, -1.62f, previewAt.z + 0.1f}, {3.0f, 2.4f});

    GameObject& designerObject = engine.CreateObject("Create Slimes");
    CreateSlimes& designer = designerObject.AddComponent<CreateSlimes>();
    designer.slimeObject = &preview;
    designer.slimeMaterials = bodies;
    designer.meshDeformerInput = &input;
    designer.directionLight = &light;
    designer.adManager = &ads;
    designer.timerSpeed = 9.0f;  // a phase takes one second of kneading
    designer.slimeNames = DesignerSkipNames();
    // Base button i wears the texture the play scene gives a designed slime of its type.
    for (int i = 0; i < kDesignerBaseCount; ++i) designer.slimeTextures.push_back(DesignedBaseTexture(i));
    for (DecorationPattern pattern : kDesignerDecorations)
        designer.decorationTextures.push_back(assets.Decoration(pattern));

    Canvas& canvas = CreateCanvas(engine, "Canvas");
    Transform& root = canvas.transform();
    Ui ui{engine, designer};
    // The click handlers outlive this function, so they capture this Ref and their own copy of the
    // index or code, never a local by reference. They test the Ref before each call, and a click
    // does nothing when it is empty.
    Ref<CreateSlimes> self(&designer);

    Text& title = CreateLabel(engine, "Title", root, "Create your slime", 44, TextAnchor::MiddleLeft, kInk,
                              {0.0f, 1.0f}, {330.0f, -52.0f}, {520.0f, 64.0f});
    title.bold = true;
    PreviewHint& hint = engine.CreateObject("Preview Hints").AddComponent<PreviewHint>();
    hint.designer = &designer;
    hint.hint = &CreateLabel(engine, "Preview Hint", root, "", 26, TextAnchor::MiddleCenter, kSoftInk, {0.0f, 0.0f},
                             {330.0f, 92.0f}, {600.0f, 40.0f});  // clear of a bottom banner
    hint.start = &CreateLabel(engine, "Start Hint", root, "Pick a base to begin", 34, TextAnchor::MiddleCenter,
                              {0.45f, 0.41f, 0.58f, 0.8f}, {0.0f, 0.5f}, {330.0f, 10.0f}, {600.0f, 50.0f});
    // OperationCall is given the method's name as a string, so renaming a method in CreateSlimes
    // means changing the matching string here. Home has its own handler, while the X button and
    // the back key share ShowClosePanel.
    ui.TextButton(root, "Home Button", "Home", {1.0f, 1.0f}, {-184.0f, -52.0f}, {130.0f, 56.0f}, kAccent)
        .onClick.AddListener(OperationCall(designer, "ClickOnHomeButton"));
    ui.TextButton(root, "Close Button", "X", {1.0f, 1.0f}, {-70.0f, -52.0f}, {64.0f, 56.0f}, {0.94f, 0.45f, 0.55f, 1})
        .onClick.AddListener(OperationCall(designer, "ShowClosePanel"));
    // The back key asks as the close button does, so one press never drops a design.
    engine.CreateObject("Back Key").AddComponent<BackKeyRuns>().calls = {OperationCall(designer, "ShowClosePanel")};

    // ---- step 0: bases
    GameObject& slimePanel = ui.Card(root, "Slime Panel", "Pick a base", "Each base has its own feel", true);
    designer.slimePanel = &slimePanel;
    for (int i = 0; i < kDesignerBaseCount; ++i) {
        const CreateSlimes::PreviewFactors& look = DesignerPreviewFactors(CreateSlimes::kBaseTypes[i]);
        // A copy is textured for the picture because `bodies` holds the very materials the preview
        // and the designer use; setting the texture on the original would change those too.
        // `look.material` indexes `bodies` unchecked and must stay within it.
        auto body = bodies[static_cast<size_t>(look.material)]->Instantiate();
        body->mainTexture = DesignedBaseTexture(i);
        body->mainTextureScale = look.textureScale;
        Button& button = ui.PictureButton(
            slimePanel.transform(), "Base " + std::to_string(i), RenderSlimePicture(*body, nullptr, kPicturePixels),
            std::string(DesignerBaseName(i)), GridSpot(i, 4, {128, 176}, 12, -128), {128.0f, 176.0f});
        button.onClick.AddListener([self, i] {
            if (self) self->ClickOnSlime(i);
        });
    }

    // ---- the kneading bar
    GameObject& timerPanel =
        ui.Card(root, "Timer Panel", "Knead it!", "Rub the slime from side to side", false, {600.0f, 280.0f});
    designer.timerPanel = &timerPanel;
    RectTransform& track = CreateRect(engine, "Time Bar", timerPanel.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {0.5f, 0.5f}, {0.0f, -60.0f}, {480.0f, 44.0f});
    ui.Face(track, {0.86f, 0.83f, 0.96f, 1.0f}, false).sprite = assets.RoundedBar();
    // The handle has no size of its own: the scrollbar lays it out along the track from its value
    // and size. With both at zero below, the bar starts out empty.
    RectTransform& handle =
        CreateRect(engine, "Handle", track.transform(), {0, 0}, {0, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& handleFace = ui.Face(handle, kAccent, false);
    handleFace.sprite = assets.RoundedBar();
    Scrollbar& bar = track.gameObject().AddComponent<Scrollbar>();
    bar.handleRect = &handle;
    bar.interactable = false;  // it shows the kneading; it is not a control
    bar.SetValueWithoutNotify(0.0f);
    bar.SetSize(0.0f);
    designer.timeScrollBar = &bar;
    // Placed on the card itself, so it is active only while the kneading card is.
    timerPanel.AddComponent<KneadHint>().designer = &designer;

    // ---- step 1: colours
    GameObject& colorPanel = ui.Card(root, "Color Panel", "Pick a colour", "Knead again to blend it in", false);
    designer.colorPanel = &colorPanel;
    const auto& colors = DesignerColorCodes();
    for (int i = 0; i < static_cast<int>(colors.size()); ++i) {
        // An owned string, since the handler keeps it after this loop ends. The colour is passed
        // on by code and not by position, so reordering the swatches does not change what a click
        // means. Three rows of four fit; a fourth would end 652 units down.
        const std::string code(colors[static_cast<size_t>(i)]);
        Button& button = ui.PictureButton(colorPanel.transform(), "Color " + code, DesignerColorPicture(code), "",
                                          GridSpot(i, 4, {118, 118}, 16, -132), {118.0f, 118.0f});
        button.onClick.AddListener([self, code] {
            if (self) self->ClickOnColor(code);
        });
    }

    // ---- step 2: decorations
    GameObject& decorationPanel =
        ui.Card(root, "Decoration Panel", "Add a decoration", "It fades in while you knead", false);
    designer.decorationPanel = &decorationPanel;
    // The loop includes the upper bound, so there is one tile more than there are patterns, and
    // `k` cannot index `decorationTextures` directly for every tile. Two rows of two fill the
    // card, the second ending at 564 of its 600 units, so a fifth tile needs a new layout.
    for (int k = 0; k <= static_cast<int>(std::size(kDesignerDecorations)); ++k) {
        Button& button = ui.PictureButton(decorationPanel.transform(), "Decoration " + std::to_string(k),
                                          DesignerDecorationPicture(k), std::string(DesignerDecorationName(k)),
                                          GridSpot(k, 2, {196, 210}, 18, -126), {196.0f, 210.0f});
        button.onClick.AddListener([self, k] {
            if (self) self->ClickOnDecoration(k);
        });
    }

    // ---- step 3: names
    GameObject& namePanel = ui.Card(root, "Name Panel", "Name your slime", "Pick a name or type your own", false);
    designer.namePanel = &namePanel;
    const auto& names = DesignerNameButtons();
    for (int i = 0; i < static_cast<int>(names.size()); ++i) {
        // Rows are 70 units apart, and the third ends 320 units down, just above the text field,
        // whose top is at 340. More than six names would run into the field.
        const Vector2 spot = GridSpot(i, 2, {250, 56}, 14, -124);
        Button& button = ui.MakeButton(namePanel.transform(), "Name Button " + std::to_string(i), {0.5f, 1.0f}, spot,
                                       {250.0f, 56.0f}, kTile);
        // The text element is named after the name: that is what the button saves.
        const std::string name(names[static_cast<size_t>(i)]);
        Text& label = CreateLabel(engine, name, button.transform(), name, 26, TextAnchor::MiddleCenter, kInk,
                                  {0.5f, 0.5f}, {0.0f, 0.0f}, {250.0f, 56.0f});
        Ref<Text> text(&label);
        button.onClick.AddListener([self, text] {
            if (self && text) self->ClickOnEnterName(*text);
        });
    }
    RectTransform& field = CreateRect(engine, "Name Field", namePanel.transform(), {0.5f, 1.0f}, {0.5f, 1.0f},
                                      {0.5f, 0.5f}, {-72.0f, -370.0f}, {370.0f, 60.0f});
    Image& fieldFace = ui.Face(field, Color::White());
    InputField& nameField = field.gameObject().AddComponent<InputField>();
    nameField.targetGraphic = &fieldFace;
    // The typed text and the placeholder have the same rect and alignment, so typing starts where
    // the prompt stood. Their 340 units leave a margin of 15 on each side of the field.
    Text& typed = CreateLabel(engine, "Text", field.transform(), "", 26, TextAnchor::MiddleLeft, kInk, {0.5f, 0.5f},
                              {0.0f, 0.0f}, {340.0f, 56.0f});
    Text& placeholder =
        CreateLabel(engine, "Placeholder", field.transform(), "Type a name...", 26, TextAnchor::MiddleLeft,
                    {0.62f, 0.6f, 0.72f, 1.0f}, {0.5f, 0.5f}, {0.0f, 0.0f}, {340.0f, 56.0f});
    nameField.textComponent = &typed;
    nameField.placeholder = &placeholder;
    designer.nameField = &nameField;
    // The click carries no text; the designer has the field itself through `nameField`, set just
    // above.
    ui.TextButton(namePanel.transform(), "Typed Name Button", "OK", {0.5f, 1.0f}, {198.0f, -370.0f}, {140.0f, 60.0f},
                  kAccent)
        .onClick.AddListener(OperationCall(designer, "ClickOnEnterTypedName"));
    ui.TextButton(namePanel.transform(), "Skip Button", "Surprise me", {0.5f, 1.0f}, {0.0f, -470.0f}, {300.0f, 60.0f},
                  {0.99f, 0.72f, 0.42f, 1.0f})
        .onClick.AddListener(OperationCall(designer, "ClickOnSkipButton"));

    // ---- after saving
    GameObject& playPanel =
        ui.Card(root, "Play With Slime Panel", "Your slime is ready!", "It is in your collection", false);
    designer.playWithSlimePanel = &playPanel;
    ui.TextButton(playPanel.transform(), "Play Button", "Play with it", {0.5f, 0.5f}, {0.0f, 60.0f}, {380.0f, 84.0f},
                  kAccent)
        .onClick.AddListener(OperationCall(designer, "ClickOnPlayButton"));
    ui.TextButton(playPanel.transform(), "Choose Slime Button", "My slimes", {0.5f, 0.5f}, {0.0f, -50.0f},
                  {380.0f, 72.0f}, {0.45f, 0.74f, 0.95f, 1.0f})
        .onClick.AddListener(OperationCall(designer, "ClickOnChooseSlimeButton"));
    // ClickOnCloseButton belongs to this card; the X at the top of the screen calls ShowClosePanel
    // instead. The two names are easy to swap.
    ui.TextButton(playPanel.transform(), "Back Button", "Back to the slime", {0.5f, 0.5f}, {0.0f, -150.0f},
                  {380.0f, 72.0f}, kTile, kInk)
        .onClick.AddListener(OperationCall(designer, "ClickOnCloseButton"));

    // ---- leaving before saving
    RectTransform& shade = CreateRect(engine, "Close Panel", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& shadeImage = shade.gameObject().AddComponent<Image>();
    shadeImage.color = {0.12f, 0.08f, 0.22f, 0.55f};  // takes the presses meant for what lies below
    RectTransform& ask = CreateRect(engine, "Dialog", shade.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                    {0, 0}, {560.0f, 300.0f});
    // The dialog's face takes no hits, but a press beside its buttons still lands on the shade
    // behind it and goes no further.
    ui.Face(ask, kCard, false);
    CreateLabel(engine, "Question", ask.transform(), "Leave the designer?", 36, TextAnchor::MiddleCenter, kInk,
                {0.5f, 1.0f}, {0.0f, -64.0f}, {520.0f, 50.0f})
        .bold = true;
    CreateLabel(engine, "Warning", ask.transform(), "This slime will not be kept.", 24, TextAnchor::MiddleCenter,
                kSoftInk, {0.5f, 1.0f}, {0.0f, -112.0f}, {520.0f, 36.0f});
    ui.TextButton(ask.transform(), "Yes Button", "Leave", {0.5f, 0.0f}, {-120.0f, 70.0f}, {200.0f, 68.0f},
                  {0.94f, 0.45f, 0.55f, 1.0f})
        .onClick.AddListener(OperationCall(designer, "ClickOnCloseYes"));
    ui.TextButton(ask.transform(), "No Button", "Stay", {0.5f, 0.0f}, {120.0f, 70.0f}, {200.0f, 68.0f}, kAccent)
        .onClick.AddListener(OperationCall(designer, "ClickOnCloseNo"));
    shade.gameObject().SetActive(false);
    // The designer gets the shade and not the dialog, because the dialog is its child: switching
    // this one object shows or hides both.
    designer.ClosePanel = &shade.gameObject();
}

}  // namespace squish
