/*
 * Builds a row for each gun part and decides which rows, upgrade slots and gun model are on
 * screen. InitPartyContainer has to run first: it fills the assembly lists, in which a gun has the
 * same index everywhere. ShowChosenGun then switches between whole guns, OpenAllContainersForParty
 * shows one category, and SetParty looks for a category with unfinished work. The selected gun is
 * stored one below its list index, so -1 stands for the first gun. The view number and the two
 * showcase flags are shared state that is set together.
 */
#include <string>
#include <utility>
#include <vector>

#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/GunPartyPrefab.h"
#include "guns/UiPartyContainer.h"
#include "guns/UiUpgradeContainer.h"
#include "localization/LocalizationController.h"
#include "localization/TranslateMe.h"
#include "platform/anim/ParticleSystem.h"
#include "platform/engine/EngineCore.h"
#include "platform/log/Log.h"
#include "platform/prefs/Prefs.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutRebuildQueue.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/view3d/MeshRenderer.h"

namespace vk::core {

namespace {

using guns::GunPartyInPrefab;
using guns::UiPartyContainer;

constexpr float kBannerTweenSeconds = 0.3f;
constexpr float kBannerHoldSeconds = 1.5f;
constexpr engine::Vector2 kBannerShown{0, 0};
// Besides being the parking place, this x is what the banner's closing callback compares with, to
// tell whether the banner really came to rest.
constexpr engine::Vector2 kBannerRest{1000, 0};
// A part slot only shows once its row has been built this far.
constexpr float kSlotMinProgress = 20;
// The first three slots of the list are the upgrade tab's own, placed in the scene.
constexpr size_t kSceneSlotCount = 3;
constexpr int kFullView = 4;  // shares the camera stop of category 4
// The same view as the literal 5 in OpenAllContainersForParty; the two must change together.
constexpr int kUpgradeView = 5;

// 0 means that no category was chosen, which SetParty takes as "any category".
int LastCategory() {
  return core::Game().wallet.LastCategoryId ? core::Game().wallet.LastCategoryId->value : 0;
}

void SetLastCategory(int id) {
  auto& last = core::Game().wallet.LastCategoryId;
  if (!last) last.emplace("LastCategoryId", 0);
  last->value = id;
}

// The parts of one category of one gun, or null for a category outside 1 to 4 or a gun beyond the
// lists. The pointer leads into the shared lists, so it must not be kept while guns are being
// added.
const std::vector<GunPartyInPrefab*>* CategoryList(int id, size_t gunIndex) {
  const std::vector<std::vector<GunPartyInPrefab*>>* lists = nullptr;
  switch (id) {
    case 1:
      lists = &core::Game().assembly.allGunPartyInPrefab_butt;
      break;
    case 2:
      lists = &core::Game().assembly.allGunPartyInPrefab_bulk;
      break;
    case 3:
      lists = &core::Game().assembly.allGunPartyInPrefab_barrel;
      break;
    case 4:
      lists = &core::Game().assembly.allGunPartyInPrefab_legs;
      break;
    default:
      return nullptr;
  }
  return gunIndex < lists->size() ? &(*lists)[gunIndex] : nullptr;
}

// Takes the signed index from GetIdSelectedGun as it is: -1, when there are no guns, gives null
// like an index past the end.
const std::vector<UiPartyContainer*>* RowsOfGun(int gunIndex) {
  const auto& all = core::Game().assembly.allUiPartyContainers;
  if (gunIndex < 0 || gunIndex >= static_cast<int>(all.size())) return nullptr;
  return &all[static_cast<size_t>(gunIndex)];
}

bool AnyRowShown(const std::vector<UiPartyContainer*>& rows) {
  for (const UiPartyContainer* row : rows)
    if (row->gameObject->ActiveSelf()) return true;
  return false;
}

// The lowest category number among the rows, whatever their order: rows of categories 3, 2 and 4
// give 2. Rows outside 1 to 4 do not count, and 0 means none was found.
int FirstCategoryWithRows(const std::vector<UiPartyContainer*>& rows) {
  int first = 0;
  for (const UiPartyContainer* row : rows)
    if (row->id_party >= 1 && row->id_party <= 4 && (first == 0 || row->id_party < first))
      first = row->id_party;
  return first;
}

}  // namespace

// Turns the stored selection into a list index, held at the last gun. With 3 guns, a stored -1
// gives 0 and 1 gives 2, while 2 would lead to 3, past the end, and so stays 2. With no guns and
// nothing stored the result is -1, which callers must check for.
int UiController::GetIdSelectedGun() {
  const int v = core::Game().wallet.IdCurGunSelect ? core::Game().wallet.IdCurGunSelect->value : -1;
  const int count = static_cast<int>(core::Game().wallet.allGunsCreate.size());
  return count != v + 1 ? v + 1 : v;
}

// Makes the rows gun by gun and part by part, and links part, row and controller to each other.
// The lists are appended to, so a second run would add a second set of entries.
void UiController::InitPartyContainer(const std::vector<engine::GameObject*>& guns) {
  if (scrollRectMiddlePanel) scrollRectMiddlePanel->SetEnabled(false);
  engine::Engine& engine = gameObject->GetEngine();

  // Each gun gets its entry in every list before anything can fail, so a gun without a description
  // leaves empty entries and the guns after it keep their index.
  for (size_t g = 0; g < guns.size(); ++g) {
    Game().assembly.allGunPartyInPrefab.emplace_back();
    Game().assembly.allGunPartyInPrefab_butt.emplace_back();
    Game().assembly.allGunPartyInPrefab_bulk.emplace_back();
    Game().assembly.allGunPartyInPrefab_barrel.emplace_back();
    Game().assembly.allGunPartyInPrefab_legs.emplace_back();
    // The wallet may have made the row lists already, one per template.
    if (Game().assembly.allUiPartyContainers.size() <= g)
      Game().assembly.allUiPartyContainers.resize(g + 1);

    auto* gun = guns[g] ? guns[g]->GetComponent<guns::GunPartyPrefab>() : nullptr;
    // Pushed even when null, to keep this list in step with the gun index too.
    allGunsPrefab.push_back(gun);
    if (!gun) {
      log::Error("gun {} has no gun description; it gets no rows", g);
      continue;
    }

    // Taken by reference because the lists below store the addresses of these elements. Whatever
    // moves the elements later, such as growing the container, would leave those pointers
    // dangling.
    auto& parts = gun->gunAll_3D_Party;
    for (size_t i = 0; i < parts.size(); ++i) {
      GunPartyInPrefab& part = parts[i];
      engine::GameObject* rowObject = engine.Instantiate(rowTemplate, middlePanel);
      auto* row = rowObject ? rowObject->GetComponent<UiPartyContainer>() : nullptr;
      if (!row) {
        log::Error("row template \"{}\" gave no row for gun {} part {}", rowTemplate, g, i);
        // The object was created but has no row component; without this it would stay in the panel
        // as a stray entry.
        if (rowObject) engine.Destroy(rowObject);
        continue;
      }
      // Named for the script and the log: "Row_3_-1" is row 3 of the first gun.
      rowObject->name = "Row_" + std::to_string(i) + "_" + std::to_string(static_cast<int>(g) - 1);
      Game().assembly.allGunPartyInPrefab[g].push_back(&part);

      switch (guns::CategoryNumber(part.curTypeParty)) {
        case 1:
          Game().assembly.allGunPartyInPrefab_butt[g].push_back(&part);
          row->id_party = 1;
          break;
        case 2:
          Game().assembly.allGunPartyInPrefab_bulk[g].push_back(&part);
          row->id_party = 2;
          break;
        case 3:
          Game().assembly.allGunPartyInPrefab_barrel[g].push_back(&part);
          row->id_party = 3;
          break;
        case 4:
          Game().assembly.allGunPartyInPrefab_legs[g].push_back(&part);
          row->id_party = 4;
          break;
        default:
          break;  // built and saved, but no tab ever shows it
      }

      row->transform->SetParent(middlePanel, false);
      row->transform->SetLocalScale({1, 1, 1});
      row->transform->SetLocalRotation(engine::Quaternion{});
      row->transform->SetLocalPosition({0, 0, 0});

      if (row->ico) row->ico->sprite = part.iconParty;
      row->source_ico = part.iconParty;
      row->MaskRange = part.MaskRange;

      if (row->name_label) {
        // A key shorter than two characters counts as no key, and the part's plain name is shown
        // instead.
        const bool translated = part.keyForTranslate.size() >= 2;
        row->name_label->SetText(
            translated ? localization::LocalizationController::GetTranslate(part.keyForTranslate)
                       : part.nameParty);
        // Like every other label, the name follows a language switch at once.
        if (translated && !row->name_label->gameObject->GetComponent<localization::TranslateMe>()) {
          auto* translate = row->name_label->gameObject->AddComponent<localization::TranslateMe>();
          translate->_key = part.keyForTranslate;
          translate->_tmproLabel = row->name_label->richText;
        }
      }

      // Later parts take more steps. For the third part (i = 2, so b = 3) with countSteps 50 and
      // stepProgress 0.5, the steps become 3 * 50 + 100 = 250 and maxProgress 125. The result is
      // written back to the part, so running this twice on the same part would scale it twice.
      const int b = static_cast<int>(i) + 1;
      part.countSteps = b * part.countSteps + 100;
      row->maxProgress = part.stepProgress * static_cast<float>(part.countSteps);
      row->stepProgress = part.stepProgress;

      // The part's solids share one material that no other part uses.
      if (part.meshRendererParty) row->curGunMat = part.meshRendererParty->sharedMaterial;

      // The part's own index, not the row's place in the list: if part 1 gave no row, part 2's row
      // stands at place 1 but keeps id 2.
      row->id = static_cast<int>(i);
      // Counted like the stored selection, from -1 for the first gun.
      row->id_gun = static_cast<int>(g) - 1;
      part.selfUiPartyContainer = row->gameObject;

      Game().assembly.allUiPartyContainers[g].push_back(row);
      row->uiController = this;
      // Comes last, when the row already has its ids, limits, material and controller.
      row->LoadPrefs();
    }
  }

  if (scrollRectMiddlePanel) scrollRectMiddlePanel->SetEnabled(true);
  FullscreenMode();
  Invoke("InvokeChoiseParty", 0.1f);
}

// Hides the rows of all guns and all upgrade slots, then shows what belongs to the view: the
// selected gun's rows for 1 to 4, the slots for 5. Any other id, such as 0, leaves everything
// hidden, and SetParty then has to open something.
void UiController::OpenAllContainersForParty(int id) {
  for (const auto& gunParts : Game().assembly.allGunPartyInPrefab)
    for (const GunPartyInPrefab* part : gunParts)
      if (part->selfUiPartyContainer) part->selfUiPartyContainer->SetActive(false);
  for (guns::UiUpgradeContainer* slot : allUiUpgradeContainer)
    if (slot) slot->gameObject->SetActive(false);

  Game().assembly.curTypeGunPartyInPrefab = id;
  // Remembered so that FullscreenMode can come back to this view.
  Game().assembly.curTypeGunPartyInPrefab_before = id;
  Game().assembly.animationCompletedPlayed = false;
  Game().assembly.fullscreenModeState = false;

  if (id >= 1 && id <= 4) {
    const int gunIndex = GetIdSelectedGun();
    if (gunIndex < 0) return;
    if (const auto* parts = CategoryList(id, static_cast<size_t>(gunIndex)))
      for (const GunPartyInPrefab* part : *parts)
        if (part->selfUiPartyContainer) part->selfUiPartyContainer->SetActive(true);
    return;
  }
  if (id != 5) return;

  for (size_t k = 0; k < allUiUpgradeContainer.size(); ++k) {
    guns::UiUpgradeContainer* slot = allUiUpgradeContainer[k];
    if (!slot) continue;
    // The slots at index 0 to 2 start out shown, but one with a row of its own follows that row.
    // An opened row at progress 15 still hides its slot, as 15 is under 20; at 20 the slot shows,
    // unless it is in use. A later slot without a row stays hidden.
    if (k < kSceneSlotCount) slot->gameObject->SetActive(true);
    UiPartyContainer* row = slot->self_party_container;
    if (row) slot->gameObject->SetActive(row->CheckeOpened());
    if (slot->isUse || (row && row->curProgress < kSlotMinProgress))
      slot->gameObject->SetActive(false);
  }
  // Undoes the two resets above: the upgrade view runs with the showcase flags on, the part
  // categories with them off.
  Game().assembly.animationCompletedPlayed = true;
  Game().assembly.fullscreenModeState = true;
}

// Opens the category of the first unfinished row, within category id or, for 0, within any. If row
// 0 (category 1) stands at 100 of 100 and row 1 (category 3) at 40 of 300, SetParty(0) opens
// category 3.
void UiController::SetParty(int id) {
  // Stores the category asked for, not the one opened, so a 0 stays "any" the next time.
  SetLastCategory(id);
  TempIdParty = id;

  if (const auto* rows = RowsOfGun(GetIdSelectedGun())) {
    bool found = false;
    for (const UiPartyContainer* row : *rows) {
      if (row->curProgress >= row->maxProgress) continue;
      if (id != 0 && row->id_party != id) continue;
      TempIdParty = row->id_party;
      OpenAllContainersForParty(TempIdParty);
      found = true;
      break;
    }
    // A gun built to the end has no unfinished row to open. Whatever stays on screen then is
    // kept (a chosen category, or every row at once), but an empty list is never left: it
    // opens the first category that has rows.
    if (!found && Game().assembly.curTypeGunPartyInPrefab != kUpgradeView && !AnyRowShown(*rows)) {
      if (const int first = FirstCategoryWithRows(*rows); first != 0) {
        TempIdParty = first;
        OpenAllContainersForParty(first);
      }
    }
  }
  if (contentPanelUpgrade) ui::LayoutRebuildQueue::RebuildNow(contentPanelUpgrade);
}

// The category is opened before SetParty because SetParty opens nothing when all its rows are
// finished; the finished rows then stay on screen. The upgrade view relies on this too, since
// InitPartyContainer gives no row the category 5.
void UiController::ChooseParty(int id) {
  OpenAllContainersForParty(id);
  SetParty(id);
}

void UiController::InvokeChooseParty() {
  const int c = LastCategory();
  OpenAllContainersForParty(c);
  SetParty(c);
}

void UiController::ShowSelectedGun() {
  // Passing true keeps a waiting successor and skips SetParty(0), which would overwrite the stored
  // category read on the next line.
  ShowChosenGun(true);
  const int c = LastCategory();
  OpenAllContainersForParty(c);
  SetParty(c);
}

void UiController::ShowChosenGun(bool firstLaunch) {
  // A gun put on screen by a choice (the list, an unlock, a prestige, the congratulation) is the
  // selection from now on: a finished gun's successor no longer waits to be shown.
  if (!firstLaunch) core::Game().wallet.nextGunSelect.reset();
  // The stored number plus one is the list index: nothing stored or -1 gives 0, the first gun.
  const int s =
      core::Game().wallet.IdCurGunSelect ? core::Game().wallet.IdCurGunSelect->value + 1 : 0;
  // All rows of the chosen gun go on, whatever their category. SetParty then narrows them to one
  // category, or leaves them all showing when the gun is finished.
  for (size_t g = 0; g < Game().assembly.allUiPartyContainers.size(); ++g)
    for (UiPartyContainer* row : Game().assembly.allUiPartyContainers[g])
      row->gameObject->SetActive(static_cast<int>(g) == s);

  const auto& models = core::Game().wallet.allGunsCreate;
  for (size_t g = 0; g < models.size(); ++g) {
    if (!models[g]) continue;
    const bool shown = static_cast<int>(g) == s;
    models[g]->SetActive(shown);
    if (shown) CurrentGun = models[g]->GetComponent<guns::GunPartyPrefab>();
  }

  if (!firstLaunch) SetParty(0);
}

// Opens the row's category directly instead of through SetParty, so the remembered category does
// not change.
void UiController::FocusOnOpenedParty(guns::UiPartyContainer* row) {
  if (!row) return;
  StartCoroutine(UnlockPartyInfo_panelAnim(row->name_label ? row->name_label->text : ""));
  OpenAllContainersForParty(row->id_party);
}

// The name is taken by value because the routine outlives the caller's expression: a reference to
// the temporary made in FocusOnOpenedParty could dangle once the routine is suspended.
engine::Routine UiController::UnlockPartyInfo_panelAnim(std::string name) {
  // Parked off the canvas the banner is hidden too: in a wide window the canvas is letterboxed
  // and its parking place would show in the bar beside it.
  if (UnlockPartyInfo_panel) UnlockPartyInfo_panel->gameObject->SetActive(true);
  tween::AnchorPos(UnlockPartyInfo_panel, kBannerShown, kBannerTweenSeconds);
  if (UnlockPartyInfo_text)
    UnlockPartyInfo_text->SetText(name + "  " +
                                  localization::LocalizationController::GetTranslate("unlock"));
  co_await engine::Wait(kBannerHoldSeconds);
  engine::RectTransform* banner = UnlockPartyInfo_panel;
  // The callback captures the panel pointer, not the controller. It hides the banner only if it
  // stands exactly at its parking x; anywhere else it stays active.
  tween::AnchorPos(banner, kBannerRest, kBannerTweenSeconds).OnComplete([banner] {
    if (banner->anchoredPosition.x == kBannerRest.x) banner->gameObject->SetActive(false);
  });
}

void UiController::CloseCongratulation_panel() {
  if (congratulation_panel) congratulation_panel->SetActive(false);
  if (confetti_ps) confetti_ps->gameObject->SetActive(false);
  if (blackScreenForWindow) blackScreenForWindow->SetActive(false);
  // The successor chosen at completion, unless the player has picked a gun since.
  const std::optional<int> next = core::Game().wallet.nextGunSelect;
  if (!next) return;
  auto& selection = core::Game().wallet.IdCurGunSelect;
  if (!selection) selection.emplace("IdCurGunSelect", -1);
  // Must be set before ShowChosenGun, which reads the selection to pick rows and model; the save
  // follows once both are settled.
  selection->value = *next;
  ShowChosenGun(false);
  GameController::SavePrefs();
}

// Switches the full view on or off. From category 2 the first call sets view 4 with both flags on;
// the second finds exactly that state, returns to 2 and clears the flags. The view to return to is
// the one OpenAllContainersForParty recorded last, and no rows are shown or hidden here.
void UiController::FullscreenMode() {
  // The full view and category 4 share view number 4; the showcase flags tell them apart, so the
  // button also works while the fourth category is shown.
  const bool inFullView =
      Game().assembly.curTypeGunPartyInPrefab == kFullView && Game().assembly.fullscreenModeState;
  Game().assembly.animationCompletedPlayed = true;
  Game().assembly.fullscreenModeState = true;
  if (inFullView) {
    Game().assembly.curTypeGunPartyInPrefab = Game().assembly.curTypeGunPartyInPrefab_before;
    Game().assembly.animationCompletedPlayed = false;
    Game().assembly.fullscreenModeState = false;
  } else {
    Game().assembly.curTypeGunPartyInPrefab = kFullView;
  }
}

}  // namespace vk::core
