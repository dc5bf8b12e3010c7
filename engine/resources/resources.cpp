// Resource loading by path, with a cache and the release of unused resources.
#include "engine/resources/resources.h"

#include <algorithm>
#include <set>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/memory.h"
#include "engine/core/threads.h"
#include "engine/resources/picture_decoder.h"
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

std::shared_ptr<Texture> ResourceLoader::TextureFromPixels(const uint8_t* rgba, int width, int height) {
  if (!rgba || width <= 0 || height <= 0) return nullptr;
  auto t = std::make_shared<Texture>();
  t->width = width;
  t->height = height;
  return t;
}

Resources::Resources(fs::path root, ResourceLoader& loader) : root_(std::move(root)), loader_(loader) {}
Resources::~Resources() = default;  // the decoder waits for the pictures it is decoding

void Resources::SetRoot(fs::path root) {
  FinishDecoding();
  root_ = std::move(root);
  awaiting_sprites_.clear();
  awaiting_animators_.clear();
  missing_logged_.clear();
  undecodable_.clear();
  ahead_tables_.clear();
  guess_rank_.clear();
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

std::shared_ptr<Sprite> Resources::CachedSprite(const fs::path& file, std::string name) const {
  auto it = textures_.find(file.string());
  if (it == textures_.end()) return nullptr;
  auto s = std::make_shared<Sprite>();
  s->name = std::move(name);
  s->texture = it->second;
  s->w = it->second->width;
  s->h = it->second->height;
  return s;
}

std::shared_ptr<Sprite> Resources::LoadSpriteFile(const fs::path& file, std::string name) {
  std::string key = file.string();
  if (auto it = textures_.find(key); it != textures_.end()) {
    it->second->lastUse = ++clock_;
  } else {
    if (undecodable_.count(key)) return nullptr;
    std::shared_ptr<Texture> tex;
    if (decoder_ && decoder_->Knows(file)) {
      tex = decoder_->Take(file);  // its read was counted when it was queued
    } else {
      std::error_code ec;
      if (!fs::exists(file, ec)) return nullptr;
      CountRead(file);
      tex = loader_.LoadTexture(file);
    }
    if (!KeepDecoded(file, std::move(tex))) return nullptr;
  }
  return CachedSprite(file, std::move(name));
}

PictureDecoder* Resources::Decoder() {
  if (!decoder_made_) {
    decoder_made_ = true;
    // Beside the game's thread, up to three decoding threads: more than four pictures at once
    // rarely gains, as they share the memory bus.
    const unsigned cores = PictureDecoder::UsableCores();
    if (loader_.ConcurrentTextureLoads())
      decoder_ = std::make_unique<PictureDecoder>(loader_, std::clamp(cores, 2u, 4u) - 1);
  }
  return decoder_.get();
}

bool Resources::WantsDecoding(const fs::path& file) {
  const std::string key = file.string();
  if (textures_.count(key) || undecodable_.count(key)) return false;
  if (!decoder_->Knows(file)) {
    std::error_code ec;
    if (!fs::exists(file, ec)) return false;
    CountRead(file);
  }
  return true;
}

void Resources::QueueDecode(const fs::path& file) {
  if (WantsDecoding(file)) decoder_->Queue(file);
}

void Resources::LoadTexturesTogether(const std::vector<fs::path>& files) {
  if (files.size() < 2 || !Decoder()) return;  // LoadSpriteFile loads them one by one
  std::vector<fs::path> todo;
  for (const fs::path& f : files)
    if (!textures_.count(f.string()) && std::find(todo.begin(), todo.end(), f) == todo.end()) todo.push_back(f);
  if (todo.size() < 2) return;  // nothing to share out
  // An animated item or a recoloured hair brings several full-size pictures at once, and
  // decoding them is most of its first use: they are decoded side by side on every core.
  for (const fs::path& f : todo) QueueDecode(f);
  std::erase_if(todo, [this](const fs::path& f) { return !decoder_->Knows(f); });
  decoder_->DecodeAll(todo);
  for (const fs::path& f : todo) KeepDecoded(f, decoder_->Take(f));
}

void Resources::PrefetchSprites(std::initializer_list<std::string_view> paths) {
  std::vector<fs::path> files;
  for (std::string_view p : paths) {
    if (sprites_.count(p)) continue;
    if (fs::path f = FindPictureFile(File(p, "")); !f.empty()) files.push_back(std::move(f));
  }
  LoadTexturesTogether(files);
}

void Resources::DecodeAhead(const std::vector<std::string_view>& paths) {
  if (!Decoder()) return;
  // In the order asked: pictures to decode, and pictures cached already (with no file).
  std::vector<std::pair<fs::path, Texture*>> asked;
  auto want = [&](const fs::path& f) {
    if (auto it = textures_.find(f.string()); it != textures_.end())
      asked.emplace_back(fs::path(), it->second.get());
    else if (WantsDecoding(f))
      asked.emplace_back(f, nullptr);
  };
  for (std::string_view p : paths) {
    if (auto it = sprites_.find(p); it != sprites_.end()) {
      if (it->second->texture) asked.emplace_back(fs::path(), it->second->texture.get());
      continue;
    }
    if (auto it = animators_.find(p); it != animators_.end()) {
      for (auto& frame : it->second->frames)
        if (frame && frame->texture) asked.emplace_back(fs::path(), frame->texture.get());
      continue;
    }
    if (atlases_.count(p)) continue;
    if (fs::path f = FindPictureFile(File(p, "")); !f.empty()) {
      want(f);
      continue;
    }
    // Tables read for the work ahead are kept: a grid asks for the same ones again and again.
    auto table = ahead_tables_.find(p);
    if (table == ahead_tables_.end()) {
      AnimatorTable t;
      if (ReadAnimatorTable(p, t)) table = ahead_tables_.emplace(std::string(p), std::move(t)).first;
    }
    if (table != ahead_tables_.end()) {
      for (auto& [name, f] : table->second.frames) want(f);
      continue;
    }
    // An atlas: its page.
    nlohmann::json j;
    std::error_code ec;
    const fs::path atlas = File(p, ".atlas.json");
    if (fs::exists(atlas, ec) && ReadJsonFile(atlas, j) && j.is_object() && j.value("image", "") != "")
      want(atlas.parent_path() / j.value("image", ""));
  }
  // A guess counts as used when it was asked for, the first asked (a grid's top rows) the most
  // recently, and so does a picture asked for that is cached already: pictures taken off before
  // the ask go before them when the budget is full, and a later ask's guesses go after them.
  // The child's next tap is likelier to want the items beside the last one than something tried
  // and taken off a while ago.
  clock_ += asked.size();
  std::vector<fs::path> files;
  for (size_t i = 0; i < asked.size(); ++i) {
    const uint64_t rank = clock_ - i;
    if (Texture* cached = asked[i].second) {
      cached->lastUse = std::max(cached->lastUse, rank);
    } else {
      guess_rank_[asked[i].first.string()] = rank;
      files.push_back(std::move(asked[i].first));
    }
  }
  decoder_->QueueAhead(files, unusedPictureBudget / 2);
}

void Resources::Update() {
  if (decoder_) {
    // Many pictures may come in at once (work ahead): the budget is checked once for all of them.
    bool over = false;
    for (auto& done : decoder_->TakeFinished())
      over |= KeepDecoded(done.file, std::move(done.texture), done.ahead, /*trim=*/false) &&
              unused_at_trim_ + bytes_since_trim_ > unusedPictureBudget;
    if (over) TrimUnusedPictures();
    CompleteStreaming(/*wait=*/false);
  }
}

void Resources::EndFrame() {
  // Pictures change hands in many ways (an item put on or taken off, an object destroyed, a grid
  // row showing another button): they are counted again after every frame.
  TrimUnusedPictures();
  // The pages of pictures let go go back to the system, in batches.
  if (++frames_since_release_ >= kFramesBetweenReleases && freed_since_release_ >= kBytesWorthReleasing) {
    memory::ReleaseFreedPages();
    freed_since_release_ = 0;
    frames_since_release_ = 0;
  }
}

bool Resources::KeepDecoded(const fs::path& file, std::shared_ptr<Texture> tex, bool ahead, bool trim) {
  if (!tex) {
    undecodable_.emplace(file.string(), true);
    return false;
  }
  tex->file = file;
  // A picture decoded ahead is a guess: until it is used, it ranks as used at its ask.
  const auto rank = guess_rank_.find(file.string());
  tex->lastUse = ahead && rank != guess_rank_.end() ? rank->second : ++clock_;
  if (rank != guess_rank_.end()) guess_rank_.erase(rank);
  bytes_since_trim_ += tex->bytes();
  textures_[file.string()] = std::move(tex);
  // A new picture is unused until someone takes it: when it could take the unused ones past the
  // budget, the oldest go now rather than at the next frame.
  if (trim && unused_at_trim_ + bytes_since_trim_ > unusedPictureBudget) TrimUnusedPictures();
  return true;
}

std::vector<Resources::UnusedPicture> Resources::UnusedPictures() const {
  // A picture is unused when every holder of it is the cache itself: the texture table, and
  // sprites or animations that only the cache holds.
  std::map<const Texture*, UnusedPicture> by_texture;
  std::map<const Texture*, long> cache_holds;
  for (auto& [path, sprite] : sprites_) {
    if (sprite.use_count() != 1 || !sprite->texture) continue;
    ++cache_holds[sprite->texture.get()];
    by_texture[sprite->texture.get()].sprites.push_back(path);
  }
  for (auto& [path, anim] : animators_) {
    if (anim.use_count() != 1) continue;
    for (auto& frame : anim->frames) {
      if (!frame || frame.use_count() != 1 || !frame->texture) continue;
      ++cache_holds[frame->texture.get()];
      auto& a = by_texture[frame->texture.get()].animators;
      if (a.empty() || a.back() != path) a.push_back(path);
    }
  }
  std::set<fs::path> streaming;
  for (auto& s : streaming_)
    for (auto& [name, file] : s.frames) streaming.insert(file);
  std::vector<UnusedPicture> out;
  for (auto& [key, tex] : textures_) {
    if (tex.use_count() != 1 + cache_holds[tex.get()] || streaming.count(tex->file)) continue;
    UnusedPicture u = std::move(by_texture[tex.get()]);
    u.texture = tex;
    out.push_back(std::move(u));
  }
  return out;
}

size_t Resources::CountUnusedBytes() const {
  // The same rule as UnusedPictures, with the holds counted on the textures themselves.
  for (auto& [key, tex] : textures_) tex->cacheHolds = 1;
  for (auto& [path, sprite] : sprites_)
    if (sprite.use_count() == 1 && sprite->texture) ++sprite->texture->cacheHolds;
  for (auto& [path, anim] : animators_) {
    if (anim.use_count() != 1) continue;
    for (auto& frame : anim->frames)
      if (frame && frame.use_count() == 1 && frame->texture) ++frame->texture->cacheHolds;
  }
  for (auto& st : streaming_)
    for (auto& [name, file] : st.frames)
      if (auto it = textures_.find(file.string()); it != textures_.end()) it->second->cacheHolds = 0;
  size_t n = 0;
  for (auto& [key, tex] : textures_)
    if (tex.use_count() == tex->cacheHolds) n += tex->bytes();
  return n;
}

size_t Resources::unusedPictureBytes() const { return CountUnusedBytes(); }

Resources::PictureMemory Resources::pictureMemory() const {
  PictureMemory m;
  m.unusedBytes = CountUnusedBytes();  // and the holds of the cache on every texture
  for (auto& [key, tex] : textures_) {
    if (tex.use_count() == tex->cacheHolds) {
      ++m.unused;
    } else {
      ++m.used;
      m.usedBytes += tex->bytes();
    }
  }
  return m;
}

void Resources::TrimUnusedPictures() {
  bytes_since_trim_ = 0;
  size_t total = CountUnusedBytes();
  unused_at_trim_ = total;
  if (total <= unusedPictureBudget) return;
  std::vector<UnusedPicture> unused = UnusedPictures();
  std::sort(unused.begin(), unused.end(),
            [](const UnusedPicture& a, const UnusedPicture& b) { return a.texture->lastUse < b.texture->lastUse; });
  for (auto& u : unused) {
    if (total <= unusedPictureBudget) break;
    for (auto& p : u.sprites) sprites_.erase(p);
    for (auto& p : u.animators) animators_.erase(p);
    textures_.erase(u.texture->file.string());
    total -= u.texture->bytes();
    freed_since_release_ += u.texture->bytes();
  }
  unused_at_trim_ = total;
}

void Resources::CompleteStreaming(bool wait) {
  std::erase_if(streaming_, [&](StreamingFrames& s) {
    if (!wait && decoder_) {
      for (auto& [name, file] : s.frames)
        if (decoder_->Knows(file) && !decoder_->Done(file)) return false;
    }
    std::vector<std::shared_ptr<Sprite>> frames;
    for (auto& [name, file] : s.frames) {
      // A frame dropped from the cache meanwhile (or never queued) is loaded here.
      auto sprite = LoadSpriteFile(file, name);
      if (!sprite) {
        LogMissing("animation frame", s.path + "/" + name);
        continue;
      }
      frames.push_back(std::move(sprite));
    }
    if (!frames.empty()) s.controller->frames = std::move(frames);
    return true;
  });
}

void Resources::FinishDecoding() {
  if (!decoder_) return;
  decoder_->WaitIdle();
  Update();
  CompleteStreaming(/*wait=*/true);
}

bool Resources::decoding() const { return decoder_ && (!decoder_->idle() || !streaming_.empty()); }

std::shared_ptr<Sprite> Resources::LoadSprite(std::string_view path) {
  if (auto it = sprites_.find(path); it != sprites_.end()) {
    if (it->second->texture) it->second->texture->lastUse = ++clock_;
    return it->second;
  }
  fs::path file = FindPictureFile(File(path, ""));
  auto s = file.empty() ? nullptr : LoadSpriteFile(file, BaseName(path));
  if (!s && file.empty() && SpriteArriving(path)) {
    // Its picture comes in place when the file is in.
    s = std::make_shared<Sprite>();
    s->name = BaseName(path);
    awaiting_sprites_.emplace(path);
  }
  if (!s) {
    LogMissing("sprite", path);
    return nullptr;
  }
  sprites_.emplace(std::string(path), s);
  return s;
}

bool Resources::HasSprite(std::string_view path) const {
  if (sprites_.count(path)) return true;
  return !FindPictureFile(File(path, "")).empty() || SpriteArriving(path);
}

bool Resources::HasAnimator(std::string_view path) const {
  if (animators_.count(path)) return true;
  std::error_code ec;
  return fs::exists(File(path, ".anim.json"), ec) || AnimatorArriving(path, nullptr);
}

bool Resources::SpriteArriving(std::string_view path) const {
  if (!arriving) return false;
  for (std::string_view ext : kPictureExtensions)
    if (arriving(File(path, ext))) return true;
  return false;
}

bool Resources::AnimatorArriving(std::string_view path, const AnimatorTable* t) const {
  if (!arriving) return false;
  if (!t) return arriving(File(path, ".anim.json"));
  std::error_code ec;
  for (auto& [name, f] : t->frames)
    if (!fs::exists(f, ec) && arriving(f)) return true;
  return false;
}

bool Resources::AudioArriving(std::string_view path) const {
  if (!arriving || !AudioFile(path).empty()) return false;
  for (const char* ext : {".ogg", ".wav"})
    if (arriving(File(path, ext))) return true;
  return false;
}

void Resources::ContentArrived() {
  ++arrivals_;
  loader_.ContentArrived();
  std::erase_if(awaiting_sprites_, [this](const std::string& path) {
    auto it = sprites_.find(path);
    if (it == sprites_.end()) return true;  // let go meanwhile
    const fs::path file = FindPictureFile(File(path, ""));
    if (file.empty() && SpriteArriving(path)) return false;
    if (auto loaded = file.empty() ? nullptr : LoadSpriteFile(file, it->second->name)) {
      Sprite& s = *it->second;
      s.texture = loaded->texture;
      s.w = loaded->w;
      s.h = loaded->h;
    } else {
      LogMissing("sprite", path);
    }
    return true;
  });
  std::erase_if(awaiting_animators_, [this](const std::string& path) {
    auto it = animators_.find(path);
    if (it == animators_.end()) return true;
    AnimatorTable t;
    if (AnimatorArriving(path, nullptr)) return false;
    if (!ReadAnimatorTable(path, t)) {
      LogMissing("animation", path);
      return true;
    }
    if (AnimatorArriving(path, &t)) return false;
    FillAnimator(it->second, path, t);
    return true;
  });
}

bool Resources::ReadAnimatorTable(std::string_view path, AnimatorTable& out) {
  fs::path file = File(path, ".anim.json");
  nlohmann::json j;
  std::error_code ec;
  if (!fs::exists(file, ec) || !ReadJsonFile(file, j) || !j.is_object()) return false;
  CountRead(file);
  out.fps = j.value("fps", 8.f);
  out.loop = j.value("loop", true);
  out.frames.clear();
  for (auto& f : j.value("frames", nlohmann::json::array()))
    if (f.is_object()) out.frames.emplace_back(f.value("name", ""), file.parent_path() / f.value("file", ""));
  return true;
}

bool Resources::Streams(const AnimatorTable& t) {
  return t.frames.size() > 1 && loader_.StreamAnimationFrames() && Decoder();
}

std::shared_ptr<AnimationController> Resources::MakeAnimator(std::string_view path, const AnimatorTable* t) {
  auto a = std::make_shared<AnimationController>();
  a->name = BaseName(path);
  if (!t || AnimatorArriving(path, t)) {
    awaiting_animators_.emplace(path);  // its frames come in place when they are all in
  } else {
    FillAnimator(a, path, *t);
  }
  animators_.emplace(std::string(path), a);
  return a;
}

void Resources::FillAnimator(const std::shared_ptr<AnimationController>& a, std::string_view path,
                             const AnimatorTable& t) {
  a->fps = t.fps;
  a->loop = t.loop;
  if (Streams(t)) {
    // The first frame now, the others from the decoder while it shows.
    for (auto& [name, f] : t.frames) QueueDecode(f);
    StreamingFrames pending{a, std::string(path), t.frames};
    for (auto& [name, f] : t.frames) {
      if (auto sprite = LoadSpriteFile(f, name)) {
        a->frames.push_back(std::move(sprite));
        break;
      }
      LogMissing("animation frame", std::string(path) + "/" + name);
      pending.frames.erase(pending.frames.begin());
    }
    if (pending.frames.size() > 1) streaming_.push_back(std::move(pending));
  } else {
    std::vector<fs::path> frame_files;
    for (auto& [name, f] : t.frames) frame_files.push_back(f);
    LoadTexturesTogether(frame_files);
    for (auto& [name, f] : t.frames) {
      auto sprite = LoadSpriteFile(f, name);
      if (!sprite) {
        LogMissing("animation frame", std::string(path) + "/" + name);
        continue;
      }
      a->frames.push_back(sprite);
    }
  }
}

std::shared_ptr<AnimationController> Resources::LoadAnimator(std::string_view path) {
  if (auto it = animators_.find(path); it != animators_.end()) {
    const uint64_t now = ++clock_;
    for (auto& f : it->second->frames)
      if (f && f->texture) f->texture->lastUse = now;
    return it->second;
  }
  AnimatorTable t;
  if (!ReadAnimatorTable(path, t)) {
    if (AnimatorArriving(path, nullptr)) return MakeAnimator(path, nullptr);
    LogMissing("animation", path);
    return nullptr;
  }
  return MakeAnimator(path, &t);
}

void Resources::PrefetchAnimators(std::initializer_list<std::string_view> paths) {
  std::vector<std::pair<std::string_view, AnimatorTable>> tables;
  std::vector<fs::path> now;
  for (std::string_view p : paths) {
    AnimatorTable t;
    if (animators_.count(p) || !ReadAnimatorTable(p, t)) continue;
    if (Streams(t)) {
      // The first frames of all of them side by side; the others queue behind.
      for (size_t k = 1; k < t.frames.size(); ++k) QueueDecode(t.frames[k].second);
      now.push_back(t.frames.front().second);
    } else {
      for (auto& [name, f] : t.frames) now.push_back(f);
    }
    tables.emplace_back(p, std::move(t));
  }
  LoadTexturesTogether(now);
  for (auto& [p, t] : tables) MakeAnimator(p, &t);
}

std::shared_ptr<SpriteAtlas> Resources::LoadAtlas(std::string_view path) {
  if (auto it = atlases_.find(path); it != atlases_.end()) return it->second;
  fs::path file = File(path, ".atlas.json");
  nlohmann::json j;
  std::error_code ec;
  // An atlas on its way is nothing until it is in, without a word: those who want it ask again.
  auto on_its_way = [this, &ec](const fs::path& f) { return arriving && !fs::exists(f, ec) && arriving(f); };
  if (!fs::exists(file, ec) || !ReadJsonFile(file, j) || !j.is_object()) {
    if (!on_its_way(file)) LogMissing("atlas", path);
    return nullptr;
  }
  CountRead(file);
  const fs::path image = file.parent_path() / j.value("image", "");
  auto page = LoadSpriteFile(image, BaseName(path));
  if (!page) {
    if (!on_its_way(image)) LogMissing("atlas image", path);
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

fs::path Resources::AudioFile(std::string_view path) const {
  std::error_code ec;
  for (const char* ext : {".ogg", ".wav"})
    if (fs::path file = File(path, ext); fs::exists(file, ec)) return file;
  return {};
}

void Resources::KeepAudio(std::string_view path, const fs::path& file, std::shared_ptr<AudioClip> clip) {
  CountRead(file);
  clip->name = BaseName(path);
  clip->file = file;
  audio_.emplace(std::string(path), std::move(clip));
}

std::shared_ptr<AudioClip> Resources::LoadAudioClip(std::string_view path, bool background) {
  if (auto it = audio_.find(path); it != audio_.end()) return it->second;
  if (fs::path file = AudioFile(path); !file.empty()) {
    if (auto clip = background ? loader_.LoadAudioInBackground(file) : loader_.LoadAudio(file)) {
      KeepAudio(path, file, clip);
      return clip;
    }
    CountRead(file);
  }
  if (AudioArriving(path)) return nullptr;
  LogMissing("audio clip", path);
  return nullptr;
}

std::shared_ptr<AudioClip> Resources::LoadAudio(std::string_view path) { return LoadAudioClip(path, false); }

std::shared_ptr<AudioClip> Resources::LoadAudioInBackground(std::string_view path) { return LoadAudioClip(path, true); }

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
  // Nothing half-loaded is left to drop; pictures that were only decoded ahead are not wanted
  // any more (one already being decoded comes in later, as an unused picture).
  if (decoder_) {
    decoder_->DropWorkAhead();
    Update();
    CompleteStreaming(/*wait=*/true);
  }
  // Containers first, so the sprites and textures they held become free in the same pass.
  size_t n = Prune(atlases_) + Prune(animators_) + Prune(templates_) + Prune(json_) + Prune(audio_) + Prune(sprites_);
  n += Prune(textures_);
  unused_at_trim_ = 0;
  memory::ReleaseFreedPages();  // a scene's worth of pictures was just let go
  missing_logged_.clear();
  undecodable_.clear();
  std::erase_if(awaiting_sprites_, [this](const std::string& p) { return !sprites_.count(p); });
  std::erase_if(awaiting_animators_, [this](const std::string& p) { return !animators_.count(p); });
  ahead_tables_.clear();
  return n;
}

size_t Resources::cachedCount() const {
  return sprites_.size() + animators_.size() + atlases_.size() + audio_.size() + templates_.size() + json_.size();
}

fs::path Resources::FindContentRoot(const fs::path& executable, const fs::path& installed) {
  if (const char* env = std::getenv("LUMEODIRU_CONTENT_DIR"); env && *env) return fs::path(env);
  std::error_code ec;
  fs::path exe = fs::weakly_canonical(executable, ec);
  if (ec) exe = executable;
  const fs::path beside = exe.parent_path() / "content";
  if (installed.empty() || fs::is_directory(beside, ec)) return beside;
  const fs::path there = (exe.parent_path() / installed).lexically_normal();
  return fs::is_directory(there, ec) ? there : beside;
}

}  // namespace ld
