#include "rewards/prompts/AdsGadgetItem.h"

#include <fmt/format.h>

#include <nlohmann/json.hpp>
#include <set>

#include "core/GameController.h"
#include "core/UiController.h"
#include "guns/ChooseGunBT.h"
#include "guns/GunPartyPrefab.h"
#include "platform/engine/EngineCore.h"
#include "platform/engine/Resources.h"
#include "platform/prefs/Prefs.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"
#include "services/AdsController.h"

namespace vk::rewards {

namespace {

constexpr const char* kGadgetsFile = "Rewards/gadgets";

// The search begins at the given transform itself, so a component on the same object wins over one
// on a parent.
template <typename T>
T* InParents(engine::Transform* from) {
  for (engine::Transform* t = from; t; t = t->Parent())
    if (T* found = t->gameObject->GetComponent<T>()) return found;
  return nullptr;
}

// Depth first: a text deep inside the first child is found before one directly on the second.
ui::Text* FirstText(engine::Transform* root) {
  if (auto* text = root->gameObject->GetComponent<ui::Text>()) return text;
  for (engine::Transform* child : root->Children())
    if (ui::Text* text = FirstText(child)) return text;
  return nullptr;
}

// The gun models are the catalogue once they exist; before that the main screen's gun list is.
int CatalogueSize() {
  const size_t models = core::Game().wallet.allGunsCreate.size();
  if (models > 0 || !core::Game().ui) return static_cast<int>(models);
  return static_cast<int>(core::Game().ui->AllGuns().size());
}

// Every refusal names the file, so the line in the log says where to look.
Failure Refuse(std::string_view message) {
  return vk::Fail(fmt::format("{}.json: {}", kGadgetsFile, message));
}

}  // namespace

void AdsGadgetItem::OnCreate() {
  _item = InParents<guns::ChooseGunBT>(transform);
  if (!_item) {
    gameObject->SetActive(false);
    return;
  }
  const int gunId = _item->id();
  LeftWatches.emplace(fmt::format("NeedAdsWatches_{0}", gunId), _needWatches);
  _myLabel = FirstText(transform);
  _item->AdsCounter = this;
  // The gun button lets a counter have the press of a locked gun.
  if (auto* button = _item->GetComponent<ui::Button>()) {
    button->onClick.Add([this] {
      if (!hiddenForGood_ && _item && !guns::IsGunUnlocked(_item->id(), CatalogueSize())) WatchAd();
    });
  }
}

void AdsGadgetItem::OnFirstFrame() {
  // The guns that are open from the start never need a counter. The catalogue's size is known
  // only once the scene is built, hence here rather than at creation.
  const int gunId = _item ? _item->id() : -1;
  if (gunId == -1 || gunId == CatalogueSize() - 3) {
    hiddenForGood_ = true;
    gameObject->SetActive(false);
    return;
  }
  Refresh();
}

void AdsGadgetItem::Refresh() {
  if (hiddenForGood_ || !LeftWatches || !_item) return;
  if (LeftWatches->Value() <= 0) {
    gameObject->SetActive(false);
    prefs::Prefs::SetInt("Gun_" + std::to_string(_item->id()), 1);
    // The card loses its lock under the player's eyes, not at the next money change.
    _item->RefreshInfo();
    return;
  }
  gameObject->SetActive(true);
  if (_myLabel)
    _myLabel->SetText(fmt::format("{0}/{1}", _needWatches - LeftWatches->Value(), _needWatches));
}

void AdsGadgetItem::WatchAd() {
  services::AdsController* ads = services::AdsController::Instance();
  if (!ads) return;
  // The video may end after this counter is gone (a new scene); only a living one counts it.
  engine::Engine* engine = &gameObject->GetEngine();
  const uint64_t id = gameObject->id;
  ads->ShowVideoReward([this, engine, id] {
    if (engine->IsAlive(id)) GetReward();
  });
}

void AdsGadgetItem::GetReward() {
  if (!LeftWatches) return;
  LeftWatches->SetValue(LeftWatches->Value() - 1);
  LeftWatches->Save();
  Refresh();
}

Result<std::vector<GadgetContent>> ParseGadgets(std::string_view json) {
  const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
  if (doc.is_discarded()) return Refuse("not valid JSON");
  if (!doc.is_object() || !doc.contains("gadgets") || !doc["gadgets"].is_array())
    return Refuse("needs a \"gadgets\" list");
  std::vector<GadgetContent> out;
  std::set<int> seen;
  for (size_t i = 0; i < doc["gadgets"].size(); ++i) {
    const nlohmann::json& g = doc["gadgets"][i];
    const std::string where = fmt::format("gadget {}", i + 1);
    if (!g.is_object() || !g.contains("gunId") || !g["gunId"].is_number_integer())
      return Refuse(where + ": needs a whole \"gunId\"");
    if (!g.contains("videos") || !g["videos"].is_number_integer())
      return Refuse(where + ": needs a whole \"videos\"");
    const int64_t gunId = g["gunId"].get<int64_t>();
    const int64_t videos = g["videos"].get<int64_t>();
    if (gunId < 0 || gunId > 10000) return Refuse(where + ": gunId must be 0 or more");
    if (videos < 1 || videos > 1000) return Refuse(where + ": videos must be 1 to 1000");
    if (!seen.insert(static_cast<int>(gunId)).second)
      return Refuse(where + fmt::format(": gun {} has a counter already", gunId));
    out.push_back({static_cast<int>(gunId), static_cast<int>(videos)});
  }
  return out;
}

Result<std::vector<GadgetContent>> LoadGadgets() {
  const std::optional<std::string> text = engine::resources::LoadText(kGadgetsFile);
  if (!text) return Refuse("missing or unreadable");
  return ParseGadgets(*text);
}

}  // namespace vk::rewards
