/*
 * Fills the tables through which components are read from object files and offered in the editor.
 * Each row appends a loader, tells RenderManager of the type and, except for Transform, records a
 * name and a factory. GameObject later runs all the loaders in turn over an entry's "Components",
 * and each one looks only for its own key. The table must therefore be filled once, before any
 * object file is read: with no rows nothing is loaded, and a second call would make every entry
 * load twice.
 */
#include "objects/ComponentRegistry.h"

#include "gameplay/BounceUp.h"
#include "gameplay/CaveTransitionOnTouch.h"
#include "gameplay/Checkpoint.h"
#include "gameplay/Collectible.h"
#include "gameplay/Collider.h"
#include "gameplay/CopyTextFromFile.h"
#include "gameplay/CreditsCameraMovement.h"
#include "gameplay/CreditsTextMovement.h"
#include "gameplay/Crumbling.h"
#include "gameplay/Deadly.h"
#include "gameplay/DummyBehavior.h"
#include "gameplay/GuiButton.h"
#include "gameplay/GuiSlider.h"
#include "gameplay/InkSplotch.h"
#include "gameplay/InkWave.h"
#include "gameplay/LogoFadeBehavior.h"
#include "gameplay/LogoSceneBehavior.h"
#include "gameplay/MenuController.h"
#include "gameplay/MovingPathBehavior.h"
#include "gameplay/PeachCounter.h"
#include "gameplay/Player.h"
#include "gameplay/PlayerAnimate.h"
#include "gameplay/RotateCollisionReactor.h"
#include "gameplay/ScaleCollisionReactor.h"
#include "gameplay/SceneController.h"
#include "gameplay/SceneSwapButton.h"
#include "gameplay/Solid.h"
#include "gameplay/SoundSlider.h"
#include "gameplay/ToggleEnableOnTrigger.h"
#include "gameplay/TranslateCollisionReactor.h"
#include "gameplay/TriggerActive.h"
#include "gameplay/TriggerButton.h"
#include "gameplay/TriggerMovement.h"
#include "gameplay/WinOnTouch.h"
#include "objects/Transform.h"
#include "render/AfterImage.h"
#include "render/Animator.h"
#include "render/CameraViewable.h"
#include "render/CollisionEmitter.h"
#include "render/CollisionEmitterTwo.h"
#include "render/FadeInEffect.h"
#include "render/OnEventEmitter.h"
#include "render/PerpetualEmitter.h"
#include "render/PerpetualEmitterTwo.h"
#include "render/PoofAnimate.h"
#include "render/SleepAnimate.h"
#include "render/Sprite.h"
#include "render/Text.h"

namespace VLMEngine
{

// The component types in registration order. The order is the order in which the entries under
// "Components" are read, whatever their order in the file, and so the order in which components
// that an object lacks are appended. Each type joins in its row as it is built (the commented rows
// hold the places of the types still to come).
void GameObjectManager::RegisterComponentTypes()
{
    // First, so an object that still lacks a Transform gets it before the other components that
    // its entry adds, and their Init can already find it.
    RegisterComponent<Transform>();
    // The key is the class name itself, so renaming a class also changes the key that existing
    // object files must use.
    RegisterComponent<Sprite>();
    RegisterComponent<Text>();
    RegisterComponent<Collider>();
    RegisterComponent<FadeInEffect>();
    RegisterComponent<CameraViewable>();
    RegisterComponent<AfterImage>();
    RegisterComponent<MovingPathBehavior>();
    RegisterComponent<CreditsCameraMovement>();
    RegisterComponent<CreditsTextMovement>();
    RegisterComponent<Solid>();
    RegisterComponent<BounceUp>();
    RegisterComponent<Collectible>();
    RegisterComponent<CopyTextFromFile>();
    RegisterComponent<Player>();
    RegisterComponent<Deadly>();
    RegisterComponent<CaveTransitionOnTouch>();
    // An object with neither component whose entry lists "WinOnTouch" before "Sprite" still gets
    // the Sprite first, as that row comes earlier. Update and Draw then follow the same order,
    // since they walk the object's component list from the front.
    RegisterComponent<WinOnTouch>();
    RegisterComponent<Checkpoint>();
    RegisterComponent<InkWave>();
    RegisterComponent<GuiButton>();
    RegisterComponent<Crumbling>();
    RegisterComponent<Animator>();
    RegisterComponent<PlayerAnimate>();
    RegisterComponent<PoofAnimate>();
    RegisterComponent<SleepAnimate>();
    RegisterComponent<InkSplotch>();
    RegisterComponent<GuiSlider>();
    RegisterComponent<SoundSlider>();
    RegisterComponent<SceneController>();
    RegisterComponent<SceneSwapButton>();
    RegisterComponent<TriggerButton>();
    RegisterComponent<ToggleEnableOnTrigger>();
    RegisterComponent<TriggerMovement>();
    RegisterComponent<MenuController>();
    RegisterComponent<TranslateCollisionReactor>();
    RegisterComponent<RotateCollisionReactor>();
    RegisterComponent<ScaleCollisionReactor>();
    // Types with similar names still need a row each: an entry "PerpetualEmitterTwo" is read by
    // its own loader and not by this one.
    RegisterComponent<PerpetualEmitter>();
    RegisterComponent<PerpetualEmitterTwo>();
    RegisterComponent<OnEventEmitter>();
    RegisterComponent<CollisionEmitter>();
    RegisterComponent<CollisionEmitterTwo>();
    RegisterComponent<LogoFadeBehavior>();
    RegisterComponent<LogoSceneBehavior>();
    RegisterComponent<PeachCounter>();
    RegisterComponent<DummyBehavior>();
    // A type without a row is skipped silently: its entry in a file matches no loader and raises
    // no error, and the editor does not list it.
    RegisterComponent<TriggerActive>();
}

} // namespace VLMEngine
