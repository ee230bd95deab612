// The encoding an archive fuzz target reads: this source is built once per
// target, with FUZZ_BINARY_ARCHIVE picking the binary reader or the text
// one, beside the one object of ArchiveReaderFuzz.cpp both targets share.

namespace Tarv::Fuzz {

extern const bool kBinaryArchive;
const bool kBinaryArchive = FUZZ_BINARY_ARCHIVE;

} // namespace Tarv::Fuzz
