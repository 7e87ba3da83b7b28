/*
 * Shoots bubbles on a timer, then moves, pops and reuses them. The gun revives a spare bubble or
 * instantiates a copy; the bubble rises and ages in Update until its lifetime or a pop's delayed
 * call reaches RemoveBubble, which hands it back to the gun's spare_ list. Positions are worked
 * out in the frame of the gun's parent, so a moved or scaled toy behaves the same. Awake must save
 * the settings before BeginLife varies them, since Respawn restores from that copy.
 */
#include "toys/soap_bubbles.h"

#include <cmath>

#include "toys/toy_kit.h"

namespace squish {

namespace {

// The toy's frame of an emitter: its parent, or none (the world).
const Transform* ToyFrame(const SoapBubblesGun& gun) { return gun.transform().parent(); }

Vector3 ToFrame(const Transform* frame, Vector3 world) { return frame ? frame->InverseTransformPoint(world) : world; }
Vector3 FromFrame(const Transform* frame, Vector3 local) { return frame ? frame->TransformPoint(local) : local; }

}  // namespace

// =============================================================================================
// SoapBubblesGun
// =============================================================================================

void SoapBubblesGun::Start() {
    // A zero rate would make the interval in Update infinite; 0.01 gives one bubble about every
    // 100 seconds.
    if (rate == 0.0f) rate = 0.01f;
    spare_.reserve(32);
}

void SoapBubblesGun::Update() {
    // The frame that shoots adds no time. At rate 2 with 0.125 s frames, four frames after a shot
    // fill the 0.5 s and the fifth shoots.
    if (time < 1.0f / rate) {
        time += engine().time.deltaTime;
    } else {
        time = 0.0f;
        ShootBubble();
    }
}

void SoapBubblesGun::PlayPopSound() { toys::PlayRandomSound(*this, popSounds, "SoapBubblesGun.popSounds"); }

void SoapBubblesGun::ShootBubble() {
    if (!soapBubblePrefab) {
        Log::Error("SoapBubblesGun \"" + gameObject().name + "\" has no soapBubblePrefab: no bubble");
        return;
    }
    // The upper end is excluded, so x is a whole number from -4 to 3.
    const int x = engine().random.Range(-4, 4);
    const Transform* frame = ToyFrame(*this);
    const Vector3 gunInFrame = ToFrame(frame, transform().position());
    // x counts from the toy's origin, not from the gun; only the height is the gun's. The point
    // then goes through world space into the gun's own frame, because the bubble becomes its
    // child.
    const Vector3 world = FromFrame(frame, {static_cast<float>(x), gunInFrame.y, 0.0f});
    const Vector3 local = transform().InverseTransformPoint(world);
    // A spare may have been destroyed while it waited; such empty references are dropped until a
    // live one turns up.
    while (!spare_.empty()) {
        Ref<SoapBubble> spare = spare_.back();
        spare_.pop_back();
        if (SoapBubble* bubble = spare.get()) {
            bubble->Respawn(local);
            return;
        }
    }
    engine().Instantiate(soapBubblePrefab, local, Quaternion::Identity(), &transform());
}

void SoapBubblesGun::Recycle(SoapBubble& bubble) {
    // A popped bubble whose lifetime ends first still has its delayed RemoveBubble pending, which
    // could otherwise cut short its next life.
    bubble.CancelInvoke();
    bubble.gameObject().SetActive(false);
    spare_.emplace_back(bubble);
}

std::span<const Operation> SoapBubblesGun::Operations() const {
    static constexpr Operation kOps[] = {SQUISH_OP(SoapBubblesGun, PlayPopSound),
                                         SQUISH_OP(SoapBubblesGun, ShootBubble)};
    return kOps;
}

// =============================================================================================
// SoapBubble
// =============================================================================================

const Transform* SoapBubble::Frame() const {
    if (SoapBubblesGun* gun = toys::FindInParents<SoapBubblesGun>(gameObject())) return ToyFrame(*gun);
    return nullptr;
}

void SoapBubble::Awake() {
    template_ = {upSpeed, upSpeedFork, sideMagnitude, sideFrequency, lifetime, transform().localScale};
}

void SoapBubble::Start() { BeginLife(); }

void SoapBubble::BeginLife() {
    Random& random = engine().random;
    upSpeed += random.Range(-upSpeedFork, upSpeedFork);
    const Vector3 at = ToFrame(Frame(), transform().position());
    initialPos = {at.x, at.y};
    sideMagnitude += random.Range(-0.5f * sideMagnitude, 0.5f * sideMagnitude);
    sideFrequency += random.Range(-0.5f * sideFrequency, 0.5f * sideFrequency);
    const float s = random.Range(0.3f, 1.0f);
    transform().localScale = {s, s, s};
}

void SoapBubble::Respawn(Vector3 localPosition) {
    upSpeed = template_.upSpeed;
    upSpeedFork = template_.upSpeedFork;
    sideMagnitude = template_.sideMagnitude;
    sideFrequency = template_.sideFrequency;
    lifetime = template_.lifetime;
    life = 0.0f;
    popped_ = false;
    removing_ = false;
    // Must be in place before BeginLife, which takes initialPos from it.
    transform().localPosition = localPosition;
    transform().localRotation = Quaternion::Identity();
    transform().localScale = template_.scale;
    if (Renderer* r = renderer.get()) r->SetEnabled(true);
    if (Collider2D* c = collider.get()) c->SetEnabled(true);
    if (ParticleSystem* burst = explodeParticles.get()) burst->Stop(true);
    // Like a new copy: no frame in the one it is made in, the start-up before the next.
    startPending_ = true;
    respawnFrame_ = engine().frameCount();
    gameObject().SetActive(true);
}

void SoapBubble::Update() {
    if (startPending_) {
        // The gun may shoot before or after this bubble's turn in the frame; comparing frame
        // numbers delays the start-up to the next frame either way.
        if (engine().frameCount() == respawnFrame_) return;
        startPending_ = false;
        BeginLife();
    }
    const Time& clock = engine().time;
    life += clock.deltaTime;
    if (life >= lifetime) RemoveBubble();
    const Transform* frame = Frame();
    const Vector3 at = ToFrame(frame, transform().position());
    // x is computed afresh around initialPos, so the sway cannot drift, while y builds on the
    // current height.
    const Vector3 next{initialPos.x + sideMagnitude * std::sin(clock.time * sideFrequency),
                       at.y + upSpeed * clock.deltaTime, 0.0f};
    transform().SetPosition(FromFrame(frame, next));
}

void SoapBubble::Explode() {
    if (popped_) return;
    popped_ = true;
    if (ParticleSystem* burst = explodeParticles.get()) burst->Play();
    // Only the picture and the touch area go; the object stays active so that the burst can play
    // out until the delayed removal.
    if (Renderer* r = renderer.get()) r->SetEnabled(false);
    if (Collider2D* c = collider.get()) c->SetEnabled(false);
    if (SoapBubblesGun* gun = toys::FindInParents<SoapBubblesGun>(gameObject())) gun->PlayPopSound();
    Invoke("RemoveBubble", kRemoveAfterPop);
}

void SoapBubble::RemoveBubble() {
    // Lifetime and pop can both lead here. A second Recycle would list the bubble twice in spare_,
    // and two shots would then share it.
    if (removing_) return;
    removing_ = true;
    if (SoapBubblesGun* gun = toys::FindInParents<SoapBubblesGun>(gameObject()))
        gun->Recycle(*this);
    else
        engine().Destroy(gameObject());
}

std::span<const Operation> SoapBubble::Operations() const {
    static constexpr Operation kOps[] = {SQUISH_OP(SoapBubble, Explode), SQUISH_OP(SoapBubble, RemoveBubble)};
    return kOps;
}

}  // namespace squish
