// Builds ZIP archives for the tests with libzip, including entries no honest packer
// writes (names that climb out, links that point away), and patches the sizes an
// archive announces.
#pragma once

#include <zip.h>

#include <cstdint>
#include <deque>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace klav::test {

class ZipBau {
  public:
    // mode: the Unix mode of the entry (type and rights); 0 makes it a DOS entry without one.
    ZipBau& datei(const std::string& name, const std::string& inhalt, uint32_t mode = 0100644,
                  bool komprimiert = true) {
        eintraege_.push_back({name, inhalt, mode, komprimiert});
        return *this;
    }
    ZipBau& ordner(const std::string& name, uint32_t mode = 040755) {
        return datei(name + "/", "", mode, false);
    }
    ZipBau& verweis(const std::string& name, const std::string& ziel) {
        return datei(name, ziel, 0120777, false);
    }
    // An entry encrypted with AES-256 under the password.
    ZipBau& verschluesselt(const std::string& name, const std::string& inhalt,
                           const std::string& passwort) {
        datei(name, inhalt);
        eintraege_.back().passwort = passwort;
        return *this;
    }

    void schreibe(const std::string& pfad) const {
        int fehler = 0;
        zip_t* za = zip_open(pfad.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &fehler);
        if (!za) throw std::runtime_error("zip_open");
        for (const auto& e : eintraege_) {
            zip_source_t* q = zip_source_buffer(za, e.inhalt.data(), e.inhalt.size(), 0);
            zip_int64_t i = zip_file_add(za, e.name.c_str(), q, ZIP_FL_ENC_UTF_8);
            if (i < 0) throw std::runtime_error(zip_strerror(za));
            zip_set_file_compression(za, static_cast<zip_uint64_t>(i),
                                     e.komprimiert ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
            zip_file_set_external_attributes(za, static_cast<zip_uint64_t>(i), 0,
                                             e.mode ? ZIP_OPSYS_UNIX : ZIP_OPSYS_DOS, e.mode << 16);
            if (!e.passwort.empty() &&
                zip_file_set_encryption(za, static_cast<zip_uint64_t>(i), ZIP_EM_AES_256,
                                        e.passwort.c_str()) != 0)
                throw std::runtime_error(zip_strerror(za));
        }
        if (zip_close(za) != 0) throw std::runtime_error("zip_close");
    }

    std::string bytes(const std::string& pfad) const {
        schreibe(pfad);
        return liesDatei(pfad);
    }

    static std::string liesDatei(const std::string& pfad) {
        std::ifstream ein(pfad, std::ios::binary);
        return {std::istreambuf_iterator<char>(ein), std::istreambuf_iterator<char>()};
    }
    static void schreibeDatei(const std::string& pfad, const std::string& inhalt) {
        std::ofstream(pfad, std::ios::binary) << inhalt;
    }

    // Sets the uncompressed size that every local and central header announces.
    static std::string mitGroesse(std::string zip, uint32_t groesse) {
        auto setze = [&](std::size_t at) {
            for (int k = 0; k < 4; ++k)
                zip[at + k] = static_cast<char>((groesse >> (8 * k)) & 0xff);
        };
        for (std::size_t i = 0; i + 46 <= zip.size(); ++i) {
            if (zip.compare(i, 4, "PK\x03\x04") == 0) setze(i + 22);
            if (zip.compare(i, 4, "PK\x01\x02") == 0) setze(i + 24);
        }
        return zip;
    }

  private:
    struct Eintrag {
        std::string name;
        std::string inhalt;
        uint32_t mode;
        bool komprimiert;
        std::string passwort = {};
    };
    std::deque<Eintrag> eintraege_;
};

} // namespace klav::test
