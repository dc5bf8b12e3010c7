// The generator's stages beyond single items: the job runner, sound, scene art and the review
// sheets, and the shared text read from content/.
#pragma once

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "tools/contentgen/build.h"

namespace ld::gen {

// A list of independent jobs run on a fixed number of threads. Each job writes its own files, so
// the output does not depend on the order in which jobs finish.
class Jobs {
 public:
  void Add(std::function<void()> job) { jobs_.push_back(std::move(job)); }
  void Run(int threads);

 private:
  std::vector<std::function<void()>> jobs_;
};

// Texts of the content sources (content/text.json): the game's name per title group. A group
// serves several languages (English, French, German, Italian and Indonesian share one), so the
// title art holds nothing else in words: the line under the name is a label of the menu, written
// in the player's language.
struct Texts {
  struct Title {
    std::string group;  // "E", "J", "K", "CN", "TW", "S", "P", "R", "T", "V"
    std::string name;   // the game's name in the group's script
    std::string font;   // font family for the group's script
  };
  std::vector<Title> titles;
};
bool LoadTexts(const std::string& file, Texts& out);

// Music and sound effects: Music/Main, Music/Game, Sounds/*.
void AddSoundJobs(const std::filesystem::path& out, Jobs& jobs);

// The UI atlas, the scene art of every screen, the body and the tutorial pages.
void AddUiJobs(const std::filesystem::path& out, const Texts& texts, Jobs& jobs);
// A picture of w x h units drawn by `draw` (y up, the origin in the middle).
SurfacePtr DrawnPicture(double w, double h, const std::function<void(cairo_t*)>& draw);
// A round side button's body like the others': a soft shadow, the body with its outline and a
// gloss, `size` units across; the icon goes on top.
void RoundButtonBody(cairo_t* cr, double size, Rgb fill);

// The program's icon in the desktop's hicolor theme: <iconsDir>/hicolor/<N>x<N>/apps/<name>.png at
// the usual sizes from 16 to 512 pixels.
void AddAppIconJobs(const std::filesystem::path& iconsDir, const std::string& name, Jobs& jobs);
// The dice button and the lock badge of "Surprise me".
void AddSurpriseArtJobs(const std::filesystem::path& out, Jobs& jobs);

// Full-screen mode's gallery button and transparent-picture toggle, the gallery's wear button.
void AddGalleryArtJobs(const std::filesystem::path& out, Jobs& jobs);

// The pictures of the windows that ask something (confirmations, the age window, the grown-up
// check).
void AddSafetyArtJobs(const std::filesystem::path& out, Jobs& jobs);

// The built items of every category, by letter, in catalogue order.
struct Built {
  std::filesystem::path out;  // the content folder being written
  std::map<char, std::vector<ItemDef>> defs;
  std::map<char, std::vector<ItemOut>> outs;
};

// An outfit for the review sheets and tutorial pictures: catalogue index per category (-1 none),
// skin index, and hair colour per hair slot (0 own colours).
struct Outfit {
  std::map<char, int> items;
  int skin = 2;
  int hairColor[3] = {0, 0, 0};
};
Outfit DefaultOutfit();
// Draws the doll wearing the outfit into `cr` (container units, y up); scale as the context has.
void DrawOutfit(cairo_t* cr, const Built& built, const Outfit& outfit);
// The same into a new layer covering the container at `ppu` pixels per unit.
Layer RenderOutfit(const Built& built, const Outfit& outfit, double ppu, bool background = false);
// The same within `view` (container units) only.
Layer RenderOutfitIn(const Built& built, const Outfit& outfit, const Box& view, double ppu, bool background = false);

// The distinct-outline count of every category A to U, as "outlines.txt" in `reviewDir` and on
// the log.
void WriteOutlineReport(const std::filesystem::path& reviewDir, const Built& built);

// Contact sheets per category, the dressed samples and the outline report, written to `reviewDir`.
void AddReviewJobs(const std::filesystem::path& reviewDir, const Built& built, Jobs& jobs);

// Close-ups of the fit at full size (the bare neck in every skin colour; tops, trousers, skirts
// and coats on the body), written to `dir` as closeup_<letter>.png. Not part of the usual build.
void AddCloseupJobs(const std::filesystem::path& dir, const Built& built, Jobs& jobs);

// Tutorial pictures need dressed dolls; they are made after the items.
void AddTutorialJobs(const std::filesystem::path& out, const Built& built, Jobs& jobs);
// The title art shows a dressed doll too.
void AddTitleJobs(const std::filesystem::path& out, const Texts& texts, const Built& built, Jobs& jobs);
// The main menu's picture of dressed friends.
void AddMenuArtJobs(const std::filesystem::path& out, const Built& built, Jobs& jobs);

}  // namespace ld::gen
