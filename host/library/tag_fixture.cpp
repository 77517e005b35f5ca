// Test helper: writes tags and an embedded picture into an audio file, as a
// tagging program would, so the import tests start from files like a user's.
//   tag_fixture FILE [KEY=VALUE...] [--text KEY TEXTFILE] [--picture IMAGE MIME]
// KEY is a tag name such as TITLE, ARTIST, GENRE, TRACKNUMBER, DISCNUMBER;
// --text takes the value from a file, for values longer than a command line
// may be.
// Pictures go into FLAC and Ogg Vorbis files as front covers.
#include <taglib/fileref.h>
#include <taglib/flacfile.h>
#include <taglib/flacpicture.h>
#include <taglib/tpropertymap.h>
#include <taglib/vorbisfile.h>
#include <taglib/xiphcomment.h>

#include <cstdio>
#include <fstream>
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
                 "[--picture IMAGE MIME]\n");
    return 2;
  }
  TagLib::FileRef ref(argv[1]);
  if (ref.isNull()) {
    std::fprintf(stderr, "tag_fixture: cannot open %s\n", argv[1]);
    return 1;
  }
  TagLib::PropertyMap properties = ref.file()->properties();
  std::string image, mime;
  for (int i = 2; i < argc; ++i) {
    std::string arg = argv[i];
    if (arg == "--picture" && i + 2 < argc) {
      image = argv[++i];
      mime = argv[++i];
      continue;
    }
    if (arg == "--text" && i + 2 < argc) {
      std::string key = argv[++i];
      properties.replace(
          key, TagLib::StringList(TagLib::String(ReadAll(argv[++i]), TagLib::String::UTF8)));
      continue;
    }
    size_t eq = arg.find('=');
    if (eq == std::string::npos) {
      std::fprintf(stderr, "tag_fixture: expected KEY=VALUE, not %s\n", arg.c_str());
      return 2;
    }
    properties.replace(arg.substr(0, eq), TagLib::StringList(TagLib::String(arg.substr(eq + 1),
                                                                            TagLib::String::UTF8)));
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
  if (!ref.save()) {
    std::fprintf(stderr, "tag_fixture: cannot save %s\n", argv[1]);
    return 1;
  }
  return 0;
}
