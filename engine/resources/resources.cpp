// Resource loading by path, with a cache and the release of unused resources.
#include "engine/resources/resources.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/resources/picture_file.h"

namespace ld {

namespace fs = std::filesystem;

std::shared_ptr<Sprite> SpriteAtlas::GetSprite(std::string_view sprite_name) const {
  auto it = sprites_.find(sprite_name);
  if (it == sprites_.end()) return nullptr;
  auto copy = std::make_shared<Sprite>(it->second);
  copy->name = std::string(sprite_name) + "(Clone)";
  return copy;
}

Resources::Resources(fs::path root, ResourceLoader& loader) : root_(std::move(root)), loader_(loader) {}
Resources::~Resources() = default;

void Resources::SetRoot(fs::path root) {
  root_ = std::move(root);
  missing_logged_.clear();
}

fs::path Resources::File(std::string_view path, std::string_view extension) const {
  fs::path p = root_ / fs::path(std::string(path));
  p += std::string(extension);
  return p;
}

void Resources::LogMissing(std::string_view kind, std::string_view path) {
  std::string key = std::string(kind) + ":" + std::string(path);
  if (missing_logged_.emplace(key, true).second)
    log::Warn("resources", "missing " + std::string(kind) + " '" + std::string(path) + "'");
}

namespace {
std::string BaseName(std::string_view path) {
  auto slash = path.find_last_of('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

bool ReadJsonFile(const fs::path& file, nlohmann::json& out) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  out = nlohmann::json::parse(in, nullptr, /*allow_exceptions=*/false);
  if (out.is_discarded()) {
    log::Error("resources", "cannot parse '" + file.string() + "'");
    return false;
  }
  return true;
}
}  // namespace

std::shared_ptr<Sprite> Resources::LoadSpriteFile(const fs::path& file, std::string name) {
  std::shared_ptr<Texture> tex;
  std::string key = file.string();
  if (auto it = textures_.find(key); it != textures_.end()) {
    tex = it->second;
  } else {
    std::error_code ec;
    if (!fs::exists(file, ec)) return nullptr;
    CountRead(file);
    tex = loader_.LoadTexture(file);
    if (!tex) return nullptr;
    tex->file = file;
    textures_[key] = tex;
  }
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->texture = tex;
  s->w = tex->width;
  s->h = tex->height;
  return s;
}

void Resources::LoadTexturesTogether(const std::vector<fs::path>& files) {
  if (files.size() < 2 || !loader_.ConcurrentTextureLoads()) return;  // LoadSpriteFile loads them one by one
  std::vector<fs::path> todo;
  for (const fs::path& f : files)
    if (!textures_.count(f.string()) && std::find(todo.begin(), todo.end(), f) == todo.end()) todo.push_back(f);
  if (todo.size() < 2) return;  // nothing to share out: no need to ask the disk
  std::error_code ec;
  std::erase_if(todo, [&ec](const fs::path& f) { return !fs::exists(f, ec); });
  const size_t threads = std::min<size_t>(todo.size(), std::max(1u, std::thread::hardware_concurrency()));
  if (threads < 2) return;
  // An animated item brings several full-size pictures at once, and decoding them is most of
  // its first use: the frames are decoded side by side, then cached here on this thread.
  std::vector<std::shared_ptr<Texture>> done(todo.size());
  std::atomic<size_t> next{0};
  std::vector<std::thread> workers;
  for (size_t t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (size_t i; (i = next.fetch_add(1)) < todo.size();) done[i] = loader_.LoadTexture(todo[i]);
    });
  for (auto& w : workers) w.join();
  for (size_t i = 0; i < todo.size(); ++i) {
    CountRead(todo[i]);
    if (!done[i]) continue;
    done[i]->file = todo[i];
    textures_[todo[i].string()] = done[i];
  }
}

void Resources::PrefetchSprites(std::initializer_list<std::string_view> paths) {
  std::vector<fs::path> files;
  for (std::string_view p : paths) {
    if (sprites_.count(p)) continue;
    if (fs::path f = FindPictureFile(File(p, "")); !f.empty()) files.push_back(std::move(f));
  }
  LoadTexturesTogether(files);
}

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) return it->second;
  fs::path file = FindPictureFile(File(path, ""));
  auto s = file.empty() ? nullptr : LoadSpriteFile(file, BaseName(path));
  if (!s) {
    LogMissing("sprite", path);
    return nullptr;
  }
  sprites_.emplace(std::string(path), s);
  return s;
}

bool Resources::HasSprite(std::string_view path) const {
  if (sprites_.count(path)) return true;
  return !FindPictureFile(File(path, "")).empty();
}

bool Resources::HasAnimator(std::string_view path) const {
  if (animators_.count(path)) return true;
  std::error_code ec;
  return fs::exists(File(path, ".anim.json"), ec);
}

std::shared_ptr<AnimationController> Resources::LoadAnimator(std::string_view path) {
  if (auto it = animators_.find(path); it != animators_.end()) return it->second;
  fs::path file = File(path, ".anim.json");
  nlohmann::json j;
  std::error_code ec;
  if (!fs::exists(file, ec) || !ReadJsonFile(file, j) || !j.is_object()) {
    LogMissing("animation", path);
    return nullptr;
  }
  CountRead(file);
  auto a = std::make_shared<AnimationController>();
  a->name = BaseName(path);
  a->fps = j.value("fps", 8.f);
  a->loop = j.value("loop", true);
  const nlohmann::json frames = j.value("frames", nlohmann::json::array());
  std::vector<fs::path> frame_files;
  for (auto& f : frames) frame_files.push_back(file.parent_path() / f.value("file", ""));
  LoadTexturesTogether(frame_files);
  for (auto& f : frames) {
    std::string name = f.value("name", "");
    auto sprite = LoadSpriteFile(file.parent_path() / f.value("file", ""), name);
    if (!sprite) {
      LogMissing("animation frame", std::string(path) + "/" + name);
      continue;
    }
    a->frames.push_back(sprite);
  }
  animators_.emplace(std::string(path), a);
  return a;
}

std::shared_ptr<SpriteAtlas> Resources::LoadAtlas(std::string_view path) {
  if (auto it = atlases_.find(path); it != atlases_.end()) return it->second;
  fs::path file = File(path, ".atlas.json");
  nlohmann::json j;
  std::error_code ec;
  if (!fs::exists(file, ec) || !ReadJsonFile(file, j) || !j.is_object()) {
    LogMissing("atlas", path);
    return nullptr;
  }
  CountRead(file);
  auto page = LoadSpriteFile(file.parent_path() / j.value("image", ""), BaseName(path));
  if (!page) {
    LogMissing("atlas image", path);
    return nullptr;
  }
  auto atlas = std::make_shared<SpriteAtlas>();
  atlas->name = BaseName(path);
  const nlohmann::json sprites = j.value("sprites", nlohmann::json::object());
  for (auto& [name, r] : sprites.items()) {
    if (!r.is_array() || r.size() != 4) continue;
    Sprite s;
    s.name = name;
    s.texture = page->texture;
    s.x = r[0].get<int>();
    s.y = r[1].get<int>();
    s.w = r[2].get<int>();
    s.h = r[3].get<int>();
    atlas->sprites_.emplace(name, std::move(s));
  }
  atlases_.emplace(std::string(path), atlas);
  return atlas;
}

std::shared_ptr<AudioClip> Resources::LoadAudio(std::string_view path) {
  if (auto it = audio_.find(path); it != audio_.end()) return it->second;
  std::error_code ec;
  for (const char* ext : {".ogg", ".wav"}) {
    fs::path file = File(path, ext);
    if (!fs::exists(file, ec)) continue;
    CountRead(file);
    auto clip = loader_.LoadAudio(file);
    if (!clip) break;
    clip->name = BaseName(path);
    clip->file = file;
    audio_.emplace(std::string(path), clip);
    return clip;
  }
  LogMissing("audio clip", path);
  return nullptr;
}

std::shared_ptr<Template> Resources::LoadTemplate(std::string_view path) {
  if (auto it = templates_.find(path); it != templates_.end()) return it->second;
  fs::path file = File(path, ".prefab.json");
  auto j = std::make_shared<nlohmann::json>();
  std::error_code ec;
  if (!fs::exists(file, ec) || !ReadJsonFile(file, *j) || !j->is_object()) {
    LogMissing("template", path);
    return nullptr;
  }
  CountRead(file);
  auto t = std::make_shared<Template>();
  t->name = BaseName(path);
  t->tree = std::move(j);
  templates_.emplace(std::string(path), t);
  return t;
}

std::shared_ptr<const nlohmann::json> Resources::LoadJson(std::string_view path) {
  if (auto it = json_.find(path); it != json_.end()) return it->second;
  fs::path file = File(path, ".json");
  auto j = std::make_shared<nlohmann::json>();
  std::error_code ec;
  if (!fs::exists(file, ec) || !ReadJsonFile(file, *j)) {
    LogMissing("table", path);
    return nullptr;
  }
  CountRead(file);
  std::shared_ptr<const nlohmann::json> out = std::move(j);
  json_.emplace(std::string(path), out);
  return out;
}

std::shared_ptr<const void> Resources::Preload(std::string_view spec) {
  auto colon = spec.find(':');
  if (colon == std::string_view::npos) return LoadSprite(spec);
  std::string_view kind = spec.substr(0, colon), path = spec.substr(colon + 1);
  if (kind == "sprite") return LoadSprite(path);
  if (kind == "anim") return LoadAnimator(path);
  if (kind == "atlas") return LoadAtlas(path);
  if (kind == "audio") return LoadAudio(path);
  if (kind == "template") return LoadTemplate(path);
  if (kind == "json") return LoadJson(path);
  log::Error("resources", "unknown preload kind in '" + std::string(spec) + "'");
  return nullptr;
}

namespace {
template <class Map>
size_t Prune(Map& m) {
  size_t n = 0;
  for (auto it = m.begin(); it != m.end();) {
    if (it->second.use_count() == 1) {
      it = m.erase(it);
      ++n;
    } else {
      ++it;
    }
  }
  return n;
}
}  // namespace

size_t Resources::UnloadUnused() {
  // Containers first, so the sprites and textures they held become free in the same pass.
  size_t n = Prune(atlases_) + Prune(animators_) + Prune(templates_) + Prune(json_) + Prune(audio_) + Prune(sprites_);
  n += Prune(textures_);
  missing_logged_.clear();
  return n;
}

size_t Resources::cachedCount() const {
  return sprites_.size() + animators_.size() + atlases_.size() + audio_.size() + templates_.size() + json_.size();
}

fs::path Resources::FindContentRoot(const fs::path& executable) {
  if (const char* env = std::getenv("LUMEODIRU_CONTENT_DIR"); env && *env) return fs::path(env);
  std::error_code ec;
  fs::path exe = fs::weakly_canonical(executable, ec);
  if (ec) exe = executable;
  return exe.parent_path() / "content";
}

}  // namespace ld
