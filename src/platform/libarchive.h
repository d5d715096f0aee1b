#pragma once
// libarchive, loaded the first time the general unpacker or the packer
// needs it. Nearly every packet is a ZIP the program's own reader takes, and
// a run that never meets another kind of archive pays neither the start-up
// nor the memory of the library and the dozen it brings with it (ICU,
// libxml2, nettle, every compressor).

#include <archive.h>
#include <archive_entry.h>

#include <string>

namespace lp::libarchive {

// Every function of the library the program calls, under its own name.
#define LP_LIBARCHIVE_FUNCTIONS(X) \
    X(archive_entry_filetype) \
    X(archive_entry_free) \
    X(archive_entry_hardlink) \
    X(archive_entry_new) \
    X(archive_entry_pathname) \
    X(archive_entry_pathname_utf8) \
    X(archive_entry_set_filetype) \
    X(archive_entry_set_mtime) \
    X(archive_entry_set_pathname) \
    X(archive_entry_set_perm) \
    X(archive_entry_set_size) \
    X(archive_entry_size) \
    X(archive_entry_size_is_set) \
    X(archive_error_string) \
    X(archive_filter_bytes) \
    X(archive_read_data) \
    X(archive_read_free) \
    X(archive_read_new) \
    X(archive_read_next_header) \
    X(archive_read_open_filename) \
    X(archive_read_support_filter_bzip2) \
    X(archive_read_support_filter_compress) \
    X(archive_read_support_filter_gzip) \
    X(archive_read_support_filter_lz4) \
    X(archive_read_support_filter_lzip) \
    X(archive_read_support_filter_lzma) \
    X(archive_read_support_filter_lzop) \
    X(archive_read_support_filter_rpm) \
    X(archive_read_support_filter_uu) \
    X(archive_read_support_filter_xz) \
    X(archive_read_support_filter_zstd) \
    X(archive_read_support_format_all) \
    X(archive_write_close) \
    X(archive_write_data) \
    X(archive_write_finish_entry) \
    X(archive_write_free) \
    X(archive_write_header) \
    X(archive_write_new) \
    X(archive_write_open_fd) \
    X(archive_write_set_bytes_in_last_block) \
    X(archive_write_set_format_zip) \
    X(archive_write_zip_set_compression_deflate)

struct Functions {
#define LP_LIBARCHIVE_MEMBER(name) decltype(&::name) name = nullptr;
    LP_LIBARCHIVE_FUNCTIONS(LP_LIBARCHIVE_MEMBER)
#undef LP_LIBARCHIVE_MEMBER
};

// The library's functions, loaded once; null when it cannot be loaded.
const Functions* Load();
// Why it could not be loaded; empty when it was.
const std::string& LoadError();

}  // namespace lp::libarchive
