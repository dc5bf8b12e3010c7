// The real game screen with its save/load window: stored slots put in place, the window opened
// from the side menu's operation, the info popup's answers pressed, time run on.
#pragma once

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/engine.h"
#include "engine/prefs/preference_store.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/input_field.h"
#include "engine/ui/text.h"
#include "game/dressing_fixture.h"
#include "catalogue/naming.h"
#include "messages/info_controller.h"
#include "messages/text_table.h"
#include "messages/texts.h"
#include "saves/save_load_controller.h"
#include "saves/save_text.h"
#include "shell/singleton.h"

namespace ld::testing {

class SaveLoadScreen : public DressingTest {
 protected:
  static constexpr int kLimit = 300;

  // The stored records are already upgraded in every test.
  SaveLoadScreen() { engine->prefs().SetBool("RefreshData", true); }

  void SetUp() override {
    DressingTest::SetUp();
    sl = dynamic_cast<SaveLoadController*>(gc->SL_Controller.get());
    ASSERT_NE(sl, nullptr) << "the game screen has no save/load controller";
    ASSERT_TRUE(sl->GO_SaveLoad) << "the save/load window is not wired";
    ic = gc->IC_Info.get();
    ASSERT_NE(ic, nullptr);
  }

  PreferenceStore& prefs() { return engine->prefs(); }
  void Run(float seconds) { Step(static_cast<int>(seconds * 60 + 0.5f)); }

  // A record with the default face and hair and nothing else; full-length arrays.
  static SaveData FaceOnly() {
    SaveData r;
    r.InitItems(kLimit);
    for (auto* code : {&r.sHairBack, &r.sFaceAdorment, &r.sShirt, &r.sPants, &r.sPose, &r.sHairAdd, &r.sSocks,
                       &r.sShoes, &r.sAccGlass, &r.sAccHairband, &r.sAccNecklace, &r.sAccEarring, &r.sAccBag})
      *code = "none";
    r.sEyebrow = "A0000";
    r.sEye = "B0000";
    r.sMouth = "C0000";
    r.sHairFront = "E0000O";
    r.iLayerShirt = 1;
    r.iLayerNecklace = 1;
    return r;
  }
  // Puts `text` into slot `slot` as the start-up read would have found it.
  void StoreText(int slot, const std::string& text) {
    prefs().SetString(SaveLoadController::SlotKey(slot), text);
    sl->sSaveData[static_cast<size_t>(slot)] = text;
  }
  void Store(int slot, const SaveData& r) { StoreText(slot, EncodeSaveText(r)); }
  SaveData Stored(int slot) {
    auto r = DecodeSaveText(prefs().GetString(SaveLoadController::SlotKey(slot), "empty"), kLimit);
    EXPECT_TRUE(r) << "slot " << slot << " holds no record";
    return r ? *r : SaveData();
  }
  // The fields in which two records differ, each as "name: a | b".
  static std::vector<std::string> Differences(const SaveData& a, const SaveData& b) {
    std::vector<std::string> texts_a, texts_b, names;
    auto text = [](const auto& f) {
      std::ostringstream out;
      using T = std::decay_t<decltype(f)>;
      if constexpr (std::is_same_v<T, NullableString>) {
        out << (f ? *f : "<null>");
      } else if constexpr (requires { f.size(); }) {
        for (size_t i = 0; i < f.size(); ++i) {
          if constexpr (std::is_same_v<T, StringArray>) out << (f[i] ? *f[i] : "<null>") << ',';
          else out << f[i] << ',';
        }
      } else {
        out << f;
      }
      return out.str();
    };
    ForEachSaveDataField(a, [&](const char* name, const auto& f) {
      names.push_back(name);
      texts_a.push_back(text(f));
    });
    ForEachSaveDataField(b, [&](const char*, const auto& f) { texts_b.push_back(text(f)); });
    std::vector<std::string> out;
    for (size_t i = 0; i < names.size(); ++i)
      if (texts_a[i] != texts_b[i]) out.push_back(names[i] + ": " + texts_a[i].substr(0, 80) + " | " + texts_b[i].substr(0, 80));
    return out;
  }
  bool Free(int slot) const { return sl->sSaveData[static_cast<size_t>(slot)] == "empty"; }

  // The window opened from the side menu (with the clothes menu shown it opens at once).
  void OpenWindow() {
    gc->OnClickSaveLoad();
    ASSERT_TRUE(WindowShown());
  }
  bool WindowShown() const { return sl->GO_SaveLoad && sl->GO_SaveLoad->activeSelf(); }

  // Per position: 'S' when the selected frame shows, 'u' when the unselected one does, '?' else.
  std::string Frames() const {
    std::string out;
    for (size_t k = 0; k < 3; ++k) {
      const bool sel = sl->GO_DataSelected[k]->activeSelf(), unsel = sl->GO_DataUnselected[k]->activeSelf();
      out += sel && !unsel ? 'S' : unsel && !sel ? 'u' : '?';
    }
    return out;
  }
  std::vector<std::string> Labels() const {
    std::vector<std::string> out;
    for (const auto& t : sl->Txt_Data) out.push_back(t ? t->text() : "<none>");
    return out;
  }
  std::string PageField() const { return sl->IF_Page->text(); }
  // Types `text` into the page field and ends editing, as the player does.
  void TypePage(const std::string& text) {
    sl->IF_Page->Focus();
    sl->IF_Page->SetText(text);
    sl->IF_Page->EndEdit();
  }

  bool PopupShown() const { return ic->GO_Window && ic->GO_Window->activeSelf(); }
  std::string PopupText() const { return ic->Txt_Info ? ic->Txt_Info->text() : ""; }
  bool Shown(const Handle<GameObject>& o) const { return o && o->activeSelf(); }
  // Presses one of the popup's buttons and waits until the popup has been hidden.
  void Answer(const Handle<GameObject>& button) {
    ASSERT_TRUE(Shown(button));
    button->GetComponent<Button>()->Click();
    Run(0.6f);
    ASSERT_FALSE(PopupShown());
  }

  SaveLoadController* sl = nullptr;
  InfoController* ic = nullptr;
};

}  // namespace ld::testing
