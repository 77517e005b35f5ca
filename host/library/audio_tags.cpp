#include "host/library/audio_tags.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <taglib/aifffile.h>
#include <taglib/attachedpictureframe.h>
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/id3v2tag.h>
#include <taglib/mp4file.h>
#include <taglib/mpegfile.h>
#include <taglib/opusfile.h>
#include <taglib/tfilestream.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>
#include <unistd.h>

#include <cstdlib>
#include <vector>

#include "host/project/project_limits.h"
#include "host/publish/media_audio.h"

namespace {

// The file TagLib reads, through the descriptor the import opened and
// checked; under its own name, which TagLib takes the file's type from.
class CheckedFileStream : public TagLib::FileStream {
 public:
  CheckedFileStream(int fd, const std::string& name) : TagLib::FileStream(fd, true), name_(name) {}
  TagLib::FileName name() const override { return name_.c_str(); }

 private:
  std::string name_;
};

std::string Trimmed(const TagLib::String& text) {
  std::string s = text.to8Bit(true);
  const char* space = " \t\r\n";
  size_t first = s.find_first_not_of(space);
  if (first == std::string::npos) return {};
  return s.substr(first, s.find_last_not_of(space) - first + 1);
}

// The values of one key, trimmed, the empty ones left out. Read from the
// property map because a tag's own artist() and genre() join several values
// with a space ("Simon Garfunkel"); the map keeps them apart in every
// format, and gives ID3's genre numbers ("(17)Pop") as names.
std::vector<std::string> Values(const TagLib::PropertyMap& properties, const char* key) {
  std::vector<std::string> values;
  auto it = properties.find(key);
  if (it == properties.end()) return values;
  for (const TagLib::String& value : it->second) {
    std::string text = Trimmed(value);
    if (!text.empty()) values.push_back(std::move(text));
  }
  return values;
}

std::string FirstValue(const TagLib::PropertyMap& properties, const char* key) {
  std::vector<std::string> values = Values(properties, key);
  return values.empty() ? std::string() : values.front();
}

// "2/3" and "2" both give 2; anything else 0.
int LeadingNumber(const TagLib::PropertyMap& properties, const char* key) {
  auto it = properties.find(key);
  if (it == properties.end() || it->second.isEmpty()) return 0;
  long n = std::strtol(it->second.front().to8Bit().c_str(), nullptr, 10);
  return n > 0 && n < 100000 ? static_cast<int>(n) : 0;
}

void SetPicture(AudioTags& tags, const TagLib::ByteVector& data, const TagLib::String& mime) {
  if (data.size() > kMaxCoverBytes) {
    tags.oversizePicture = data.size();
    return;
  }
  tags.picture.assign(data.data(), data.size());
  tags.pictureMime = mime.to8Bit();
}

void FromId3v2(const TagLib::ID3v2::Tag* tag, AudioTags& tags) {
  if (!tag) return;
  const TagLib::ID3v2::FrameList& frames = tag->frameListMap()["APIC"];
  const TagLib::ID3v2::AttachedPictureFrame* chosen = nullptr;
  for (const TagLib::ID3v2::Frame* frame : frames) {
    auto* picture = dynamic_cast<const TagLib::ID3v2::AttachedPictureFrame*>(frame);
    if (!picture) continue;
    if (!chosen) chosen = picture;
    if (picture->type() == TagLib::ID3v2::AttachedPictureFrame::FrontCover) {
      chosen = picture;
      break;
    }
  }
  if (chosen) SetPicture(tags, chosen->picture(), chosen->mimeType());
}

void FromFlacPictures(const TagLib::List<TagLib::FLAC::Picture*>& pictures, AudioTags& tags) {
  const TagLib::FLAC::Picture* chosen = nullptr;
  for (const TagLib::FLAC::Picture* picture : pictures) {
    if (!chosen) chosen = picture;
    if (picture->type() == TagLib::FLAC::Picture::FrontCover) {
      chosen = picture;
      break;
    }
  }
  if (chosen) SetPicture(tags, chosen->data(), chosen->mimeType());
}

void FromMp4(TagLib::MP4::Tag* tag, AudioTags& tags) {
  if (!tag || !tag->contains("covr")) return;
  TagLib::MP4::CoverArtList covers = tag->item("covr").toCoverArtList();
  if (covers.isEmpty()) return;
  const TagLib::MP4::CoverArt& cover = covers.front();
  const char* mime = cover.format() == TagLib::MP4::CoverArt::PNG    ? "image/png"
                     : cover.format() == TagLib::MP4::CoverArt::JPEG ? "image/jpeg"
                     : cover.format() == TagLib::MP4::CoverArt::GIF  ? "image/gif"
                     : cover.format() == TagLib::MP4::CoverArt::BMP  ? "image/bmp"
                                                                     : "";
  SetPicture(tags, cover.data(), mime);
}

// The embedded picture lives in a different place in every format.
void ReadPicture(TagLib::File* file, AudioTags& tags) {
  if (auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(file)) {
    if (mpeg->hasID3v2Tag()) FromId3v2(mpeg->ID3v2Tag(), tags);
  } else if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(file)) {
    FromFlacPictures(flac->pictureList(), tags);
    if (tags.picture.empty() && flac->hasID3v2Tag()) FromId3v2(flac->ID3v2Tag(), tags);
  } else if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(file)) {
    if (vorbis->tag()) FromFlacPictures(vorbis->tag()->pictureList(), tags);
  } else if (auto* opus = dynamic_cast<TagLib::Ogg::Opus::File*>(file)) {
    if (opus->tag()) FromFlacPictures(opus->tag()->pictureList(), tags);
  } else if (auto* mp4 = dynamic_cast<TagLib::MP4::File*>(file)) {
    FromMp4(mp4->tag(), tags);
  } else if (auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(file)) {
    if (wav->hasID3v2Tag()) FromId3v2(wav->ID3v2Tag(), tags);
  } else if (auto* aiff = dynamic_cast<TagLib::RIFF::AIFF::File*>(file)) {
    if (aiff->hasID3v2Tag()) FromId3v2(aiff->tag(), tags);
  }
}

bool HasAudioExtension(const std::string& path) {
  std::string name = path.substr(path.find_last_of('/') + 1);
  size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  TagLib::String extension = TagLib::String(name.substr(dot + 1), TagLib::String::UTF8).upper();
  for (const TagLib::String& known : TagLib::FileRef::defaultFileExtensions()) {
    if (known.upper() == extension) return true;
  }
  return false;
}

}  // namespace

namespace {

// TagLib's reading of an opened file: kOk with a length, else why not.
AudioReadResult ReadWithTagLib(int fd, const std::string& path, AudioReadResult failed,
                               AudioTags& tags) {
  CheckedFileStream stream(fd, path);
  if (!stream.isOpen()) {
    close(fd);
    return failed;
  }
  // Fast properties: only the headers, enough to tell a stream from noise.
  TagLib::FileRef ref(&stream, true, TagLib::AudioProperties::Fast);
  if (ref.isNull()) return failed;
  TagLib::PropertyMap map = ref.file()->properties();
  for (const std::string& artist : Values(map, "ARTIST")) {
    tags.artist += (tags.artist.empty() ? "" : ", ") + artist;
  }
  std::vector<std::string> genres = Values(map, "GENRE");
  if (!genres.empty()) tags.genre = genres.front();
  if (TagLib::Tag* tag = ref.tag()) {
    tags.title = Trimmed(tag->title());
    tags.album = Trimmed(tag->album());
    tags.track = tag->track() < 100000 ? static_cast<int>(tag->track()) : 0;
    // The map is the first tag's alone; an MP3's ID3v1 tag may still have
    // what its ID3v2 tag lacks.
    if (tags.artist.empty()) tags.artist = Trimmed(tag->artist());
    if (tags.genre.empty()) tags.genre = Trimmed(tag->genre());
  }
  // A WAV file's tag is its ID3v2 tag, empty where the file holds only the
  // RIFF INFO chunk that most WAV tools write; the map has both.
  if (tags.title.empty()) tags.title = FirstValue(map, "TITLE");
  if (tags.album.empty()) tags.album = FirstValue(map, "ALBUM");
  if (tags.track == 0) tags.track = LeadingNumber(map, "TRACKNUMBER");
  tags.disc = LeadingNumber(map, "DISCNUMBER");
  ReadPicture(ref.file(), tags);
  TagLib::AudioProperties* properties = ref.audioProperties();
  if (!properties || properties->sampleRate() <= 0 || properties->lengthInMilliseconds() <= 0) {
    return AudioReadResult::kUnreadable;
  }
  tags.seconds = properties->lengthInMilliseconds() / 1000.0;
  return AudioReadResult::kOk;
}

void KeepFirst(std::string& mine, const std::string& theirs) {
  if (mine.empty()) mine = theirs;
}

// Where TagLib cannot open a file or reads no length, libavformat (through
// the media module, loaded then) reads it; what TagLib read stays first.
AudioReadResult ReadWithFfmpeg(const std::string& path, AudioReadResult taglib, AudioTags& tags) {
  MediaTags media;
  std::string unloaded;
  if (!LoadAudioModule(unloaded)) return taglib;  // then TagLib's word stands
  if (!ReadMediaTags(path, media)) {
    // Not a format FFmpeg knows either: TagLib's word stands.
    if (media.error.rfind("not a media file", 0) != 0) tags.why = media.error;
    return taglib;
  }
  KeepFirst(tags.title, media.title);
  KeepFirst(tags.artist, media.artist);
  KeepFirst(tags.album, media.album);
  KeepFirst(tags.genre, media.genre);
  if (tags.track == 0) tags.track = media.track;
  if (tags.disc == 0) tags.disc = media.disc;
  if (tags.picture.empty() && !tags.oversizePicture && !media.picture.empty()) {
    if (media.picture.size() > kMaxCoverBytes) {
      tags.oversizePicture = media.picture.size();
    } else {
      tags.picture = std::move(media.picture);
      tags.pictureMime = media.pictureMime;
    }
  }
  tags.seconds = media.seconds;
  return AudioReadResult::kOk;
}

}  // namespace

AudioReadResult ReadAudioTags(const std::string& path, AudioTags& tags) {
  tags = AudioTags();
  // Not blocking, and only a regular file: opening a FIFO would wait for a
  // writer, and reading a pipe or a device for data that may never come.
  const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  struct stat info;
  if (fd >= 0 && (fstat(fd, &info) != 0 || !S_ISREG(info.st_mode))) {
    close(fd);
    return AudioReadResult::kNotRegular;
  }
  // A known audio extension that neither reader could open is damaged, not
  // foreign.
  const AudioReadResult failed =
      HasAudioExtension(path) ? AudioReadResult::kUnreadable : AudioReadResult::kNotAudio;
  if (fd < 0) return failed;
  const AudioReadResult taglib = ReadWithTagLib(fd, path, failed, tags);
  return taglib == AudioReadResult::kOk ? taglib : ReadWithFfmpeg(path, taglib, tags);
}
