// Test helper: writes tags and an embedded picture into an audio file, as a
// tagging program would, so the import tests start from files like a user's.
//   tag_fixture FILE [KEY=VALUE...] [--text KEY TEXTFILE] [--picture IMAGE MIME]
//               [--id3v2.3] [--riff-info]
// KEY is a tag name such as TITLE, ARTIST, ALBUM, GENRE, TRACKNUMBER,
// DISCNUMBER; a key given again adds a value, as a tag with several artists
// holds them (ID3v2.4 frames, Vorbis comments and MP4 atoms keep each one).
// --text takes the value from a file, for values longer than a command line
// may be. --id3v2.3 writes an MP3's tag as ID3v2.3, which joins the values
// of a frame in that version's own way ("(17)Pop" for 17 and Pop).
// --riff-info writes a WAV file's tags into its RIFF INFO chunk alone, as
// most WAV tools do, with no ID3v2 tag beside it.
// Pictures go into FLAC and Ogg Vorbis files as front covers.
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/mpegfile.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/wavfile.h>
#include <taglib/xiphcomment.h>

#include <cstdio>
#include <fstream>
#include <set>
#include <sstream>
#include <string>

namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

TagLib::FLAC::Picture* MakePicture(const std::string& image, const std::string& mime) {
  std::string data = ReadAll(image);
  auto* picture = new TagLib::FLAC::Picture;
  picture->setType(TagLib::FLAC::Picture::FrontCover);
  picture->setMimeType(mime);
  picture->setData(TagLib::ByteVector(data.data(), static_cast<unsigned>(data.size())));
  return picture;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: tag_fixture FILE [KEY=VALUE...] [--text KEY TEXTFILE] "
                 "[--picture IMAGE MIME] [--id3v2.3] [--riff-info]\n");
    return 2;
  }
  TagLib::FileRef ref(argv[1]);
  if (ref.isNull()) {
    std::fprintf(stderr, "tag_fixture: cannot open %s\n", argv[1]);
    return 1;
  }
  TagLib::PropertyMap properties = ref.file()->properties();
  std::string image, mime;
  bool id3v23 = false;
  bool riffInfo = false;
  // Keys this run has set: the first value replaces what the file held, the
  // next ones are added to it.
  std::set<std::string> given;
  auto set = [&](const std::string& key, const std::string& value) {
    TagLib::String text(value, TagLib::String::UTF8);
    if (given.insert(key).second) {
      properties.replace(key, TagLib::StringList(text));
    } else {
      properties[key].append(text);
    }
  };
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--id3v2.3") {
      id3v23 = true;
      continue;
    }
    if (arg == "--riff-info") {
      riffInfo = true;
      continue;
    }
    if (arg == "--picture" && i + 2 < argc) {
      image = argv[++i];
      mime = argv[++i];
      continue;
    }
    if (arg == "--text" && i + 2 < argc) {
      std::string key = argv[++i];
      set(key, ReadAll(argv[++i]));
      continue;
    }
    size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "tag_fixture: expected KEY=VALUE, not %s\n", arg.c_str());
      return 2;
    }
    set(arg.substr(0, eq), arg.substr(eq + 1));
  }
  ref.file()->setProperties(properties);
  if (!image.empty()) {
    if (auto* flac = dynamic_cast<TagLib::FLAC::File*>(ref.file())) {
      flac->addPicture(MakePicture(image, mime));
    } else if (auto* vorbis = dynamic_cast<TagLib::Ogg::Vorbis::File*>(ref.file())) {
      vorbis->tag()->addPicture(MakePicture(image, mime));
    } else {
      std::fprintf(stderr, "tag_fixture: pictures go into FLAC and Ogg Vorbis files only\n");
      return 1;
    }
  }
  bool saved;
  auto* mpeg = dynamic_cast<TagLib::MPEG::File*>(ref.file());
  auto* wav = dynamic_cast<TagLib::RIFF::WAV::File*>(ref.file());
  if (riffInfo && wav) {
    saved = wav->save(TagLib::RIFF::WAV::File::Info, TagLib::File::StripOthers);
  } else if (riffInfo) {
    std::fprintf(stderr, "tag_fixture: --riff-info is for WAV files only\n");
    return 1;
  } else if (id3v23 && mpeg) {
    saved = mpeg->save(TagLib::MPEG::File::ID3v2, TagLib::File::StripOthers, TagLib::ID3v2::v3);
  } else if (id3v23) {
    std::fprintf(stderr, "tag_fixture: --id3v2.3 is for MP3 files only\n");
    return 1;
  } else {
    saved = ref.save();
  }
  if (!saved) {
    std::fprintf(stderr, "tag_fixture: cannot save %s\n", argv[1]);
    return 1;
  }
  return 0;
}
