// "Coins": the coin rubbing toy. Rubbing the screen from side to side charges the ring around
// the big coin; when it is full the earner pays 5 coins, the coin jumps and a "+5" rises. The
// balance sits at the top right and a button goes back to the collection. The wallet object
// (Data) lives in this scene and survives the load of the next one.
#include <algorithm>
#include <cmath>
#include <string>

#include "content/assets.h"
#include "content/bowls.h"
#include "content/build.h"
#include "content/coin_balance.h"
#include "content/menu_kit.h"
#include "content/scene_kit.h"
#include "content/sounds.h"
#include "content/sprites.h"
#include "content/textures.h"
#include "platform/audio.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "toys/coins_generator.h"
#include "toys/data.h"

namespace squish {

namespace {

constexpr Color kBackdropTop{0.98f, 0.70f, 0.36f, 1.0f};
constexpr Color kBackdropBottom{0.45f, 0.22f, 0.48f, 1.0f};
constexpr Color kRing{1.0f, 0.93f, 0.55f, 1.0f};
constexpr float kCoinSize = 260.0f;  // canvas units

// Shows the earner's state: the ring fills with the charge (on the scale the charge grows by,
// so it fills at an even pace while the player rubs), the coin leans with the rubbing, and each
// payment makes it jump and sends up a fading "+5".
class CoinToyFeedback : public Component {
public:
    // Update does nothing unless generator, ring, coin and reward are all set; hint alone may be
    // left out.
    Ref<CoinsGenerator> generator;
    Ref<Image> ring;
    Ref<RectTransform> coin;
    Ref<Text> reward;  // "+5", hidden between payments
    Ref<Text> hint;

    // Takes the earner's current count as already paid, so coins earned before the start set off
    // no jump.
    void Start() override { paid_ = generator ? generator->coins : 0; }
    void Update() override {
        if (!generator || !ring || !coin || !reward) return;
        const float dt = engine().time.deltaTime;
        // Kept above 1 because log(1) is 0 and the next line divides by this logarithm.
        const float total = std::max(generator->totalTime, 1.0001f);
        // With totalTime 2, a tempTime of 1 gives 0, 1.414 gives 0.5 and 2 gives 1. A tempTime
        // below 1 counts as 1, an empty ring.
        const float charge = std::clamp(std::log(std::max(generator->tempTime, 1.0f)) / std::log(total), 0.0f, 1.0f);
        ring->fillAmount = charge;
        const float axis = engine().input.GetAxis("Mouse X");
        // The lean reaches its limit of 0.25 at an axis value of 25, and its target is 0 whenever
        // startCheck is false.
        const float lean = generator->startCheck ? std::clamp(axis * 0.01f, -0.25f, 0.25f) : 0.0f;
        // Closes a share of the gap each frame, a fifth at 60 frames a second; the cap of 1 keeps
        // a frame longer than 1/12 s from overshooting the target.
        lean_ += (lean - lean_) * std::min(1.0f, dt * 12.0f);
        // A change of the count is taken as one payment, so two payments between frames make one
        // jump. Setting rewardAge_ back to 0 restarts a label that is still rising, and nothing
        // here shows the hint again.
        if (generator->coins != paid_) {
            paid_ = generator->coins;
            jump_ = 1.0f;
            rewardAge_ = 0.0f;
            reward->gameObject().SetActive(true);
            if (hint) hint->gameObject().SetActive(false);
        }
        // Runs from 1 to 0 in a third of a second. The sine below is 0 at both ends and 1 halfway,
        // so the coin leaves and lands without a step: it rises from 10 to 50 and comes back.
        jump_ = std::max(0.0f, jump_ - dt * 3.0f);
        const float pop = 1.0f + 0.18f * std::sin(jump_ * 3.14159265f) + 0.06f * charge;
        // A full lean of 0.25 narrows the coin to 85 % of its width, and the next line shifts it
        // 30 units sideways.
        coin->transform().localScale = {pop * (1.0f - std::fabs(lean_) * 0.6f), pop, 1.0f};
        coin->anchoredPosition = {lean_ * 120.0f, 10.0f + 40.0f * std::sin(jump_ * 3.14159265f)};
        if (reward->gameObject().activeSelf()) {
            rewardAge_ += dt;
            RectTransform* rect = reward->rectTransform();
            if (rect) rect->anchoredPosition = {0.0f, 170.0f + 120.0f * rewardAge_};
            // Alpha stays at 1 until about 0.29 s and reaches 0 at 1 s, when the label has risen
            // from 170 to 290 and is about to be switched off.
            reward->color.a = std::clamp(1.4f - rewardAge_ * 1.4f, 0.0f, 1.0f);
            if (rewardAge_ > 1.0f) reward->gameObject().SetActive(false);
        }
    }

private:
    int paid_ = 0;
    float lean_ = 0.0f;
    float jump_ = 0.0f;
    float rewardAge_ = 0.0f;
};

}  // namespace

void BuildCoinsScene(Engine& engine) {
    ContentAssets& assets = ContentAssets::Get();
    CreateCamera(engine, "Main Camera", {0, 0, -10}, Quaternion::Identity(), 60.0f, kBackdropBottom);
    Canvas& canvas = CreateCanvas(engine, "Canvas");
    Transform& ui = canvas.transform();
    RectTransform& backdrop = CreateRect(engine, "Backdrop", ui, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Image& backdropImage = backdrop.gameObject().AddComponent<Image>();
    backdropImage.sprite = Sprite::Create(MakeGradientTexture(kBackdropBottom, kBackdropTop), {0, 0, 4, 256});
    backdropImage.raycastTarget = false;

    CreateLabel(engine, "Title", ui, "Rub for coins", 48, TextAnchor::MiddleCenter, Color::White(), {0.5f, 1.0f},
                {0, -56}, {600, 70})
        .bold = true;
    Text& hint = CreateLabel(engine, "Hint", ui, "Rub the screen from side to side to fill the ring", 26,
                             TextAnchor::MiddleCenter, {1.0f, 0.97f, 0.90f, 0.9f}, {0.5f, 0.0f}, {0, 70}, {900, 40});
    CreateCoinBalance(engine, ui, {-28, -56});

    RectTransform& back = CreateRect(engine, "Back", ui, {0, 1}, {0, 1}, {0, 0.5f}, {28, -56}, {220, 60});
    Image& backFace = back.gameObject().AddComponent<Image>();
    backFace.sprite = assets.Panel();
    backFace.type = ImageType::Sliced;
    backFace.color = {0.55f, 0.36f, 0.78f, 1.0f};
    Button& backButton = back.gameObject().AddComponent<Button>();
    backButton.targetGraphic = &backFace;
    backButton.onClick.AddListener([&engine] { engine.LoadScene("ChooseCustomSlimeScene"); });
    CreateLabel(engine, "Back Label", back.transform(), "Back to slimes", 26, TextAnchor::MiddleCenter, Color::White(),
                {0.5f, 0.5f}, {0, 0}, {220, 60})
        .bold = true;
    engine.CreateObject("Back Key").AddComponent<BackKeyLoads>().sceneName = "ChooseCustomSlimeScene";

    // ---- the coin and its charge ring
    RectTransform& stage =
        CreateRect(engine, "Stage", ui, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, -20}, {420, 420});
    // Track, ring, hole and coin share one centre and lie on each other in the order they are
    // made. The ring is a whole disc that the hole cuts to a band: (360 - 312) / 2 leaves 24 units
    // showing, and the coin, 260 wide, leaves another 26 free inside it.
    RectTransform& track = CreateRect(engine, "Ring Track", stage.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                      {0, 10}, {360, 360});
    Image& trackImage = track.gameObject().AddComponent<Image>();
    trackImage.sprite = MakeCircleSprite(256);
    trackImage.color = {1.0f, 1.0f, 1.0f, 0.16f};
    trackImage.raycastTarget = false;
    RectTransform& ringRect = CreateRect(engine, "Charge Ring", stage.transform(), {0.5f, 0.5f}, {0.5f, 0.5f},
                                         {0.5f, 0.5f}, {0, 10}, {360, 360});
    Image& ring = ringRect.gameObject().AddComponent<Image>();
    ring.sprite = MakeCircleSprite(256);
    ring.color = kRing;
    ring.type = ImageType::Filled;
    ring.fillMethod = FillMethod::Radial360;
    ring.fillAmount = 0.0f;
    ring.raycastTarget = false;
    RectTransform& hole = CreateRect(engine, "Ring Hole", stage.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                     {0, 10}, {312, 312});
    Image& holeImage = hole.gameObject().AddComponent<Image>();
    holeImage.sprite = MakeCircleSprite(256);
    holeImage.color = {0.62f, 0.36f, 0.50f, 1.0f};
    holeImage.raycastTarget = false;
    RectTransform& coin = CreateRect(engine, "Coin", stage.transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                                     {0, 10}, {kCoinSize, kCoinSize});
    Image& coinImage = coin.gameObject().AddComponent<Image>();
    coinImage.sprite = MakeCoinSprite(256);
    coinImage.raycastTarget = false;
    // The amount comes from the earner's own constant, so the label follows a change of it. The
    // height of 170 is also where Update puts the label at age 0.
    Text& reward =
        CreateLabel(engine, "Reward", stage.transform(), "+" + std::to_string(CoinsGenerator::kCoinsPerEarning), 60,
                    TextAnchor::MiddleCenter, {1.0f, 0.95f, 0.55f, 1.0f}, {0.5f, 0.5f}, {0, 170}, {200, 80});
    reward.bold = true;
    reward.gameObject().SetActive(false);

    // ---- the earner and the wallet
    GameObject& earnerObject = engine.CreateObject("Coins Generator");
    AudioSource& chime = earnerObject.AddComponent<AudioSource>();
    chime.clip = MakeCoinSound();
    // Otherwise the chime would sound as the scene opens, with nothing earned.
    chime.playOnAwake = false;
    chime.volume = 0.7f;
    CoinsGenerator& earner = earnerObject.AddComponent<CoinsGenerator>();
    earner.audio = &chime;
    earner.totalTime = 2.0f;  // with speed 1: about 0.7 s of rubbing a payment
    earner.speed = 1.0f;
    CoinToyFeedback& feedback = earnerObject.AddComponent<CoinToyFeedback>();
    // Has to be set by the time Start runs, since Start takes the count of coins already paid from
    // it.
    feedback.generator = &earner;
    feedback.ring = &ring;
    feedback.coin = &coin;
    feedback.reward = &reward;
    feedback.hint = &hint;

    // The balance pill needs no reference to this object: it reads the static Data::Balance().
    engine.CreateObject("Data").AddComponent<Data>();
}

}  // namespace squish
