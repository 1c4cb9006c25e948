/*
 * Packs a MusicXML text into a zip archive held in memory and gets the score text back out of one.
 * Packing writes a fixed container entry that names the score. Unpacking follows that entry to the
 * score and, where it leads nowhere, searches the archive by file name. Both the container and the
 * score are read through one helper that checks the sizes before it allocates and words the reason
 * for a failure. Nothing touches the disk, and no state outlives a call.
 */
#include "musicxml/mxlcontainer.h"

#include "common/texte.h"
#include "common/textids.h"

#include <pugixml.hpp>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>

namespace klav {

namespace {

const char Mimetype[] = "application/vnd.recordare.musicxml";
const char Container[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                         "<container>\n"
                         "  <rootfiles>\n"
                         "    <rootfile full-path=\"score.musicxml\" "
                         "media-type=\"application/vnd.recordare.musicxml+xml\"/>\n"
                         "  </rootfiles>\n"
                         "</container>\n";

struct ArchivZu {
    // Closes without writing, which is enough for an archive that is only read.
    void operator()(zip_t* z) const { zip_discard(z); }
};
using Archiv = std::unique_ptr<zip_t, ArchivZu>;

// The bytes are not copied (last argument 0): they must live until zip_close, which reads and
// packs them. The archive owns the source only once zip_file_add succeeds, so only a failed add
// frees it here.
bool fuegeHinzu(zip_t* z, const char* name, const void* daten, std::size_t n, bool packen) {
    zip_source_t* q = zip_source_buffer(z, daten, n, 0);
    if (!q) return false;
    const zip_int64_t i = zip_file_add(z, name, q, ZIP_FL_ENC_UTF_8);
    if (i < 0) {
        zip_source_free(q);
        return false;
    }
    return zip_set_file_compression(z, static_cast<zip_uint64_t>(i),
                                    packen ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0;
}

// The whole file i, at most grenze bytes and at most MaxEntpackFaktor times its packed
// size (bounded by the archive's length, which a lying header cannot exceed). The
// sizes are checked before anything is allocated; grund says why it failed.
bool liesDatei(zip_t* z, zip_int64_t i, std::size_t laenge, std::string& inhalt, std::size_t grenze,
               std::string& grund) {
    const auto kaputt = [&](const char* warum) {
        grund = TextMit(txt::MusicXmlArchivKaputt, warum);
        return false;
    };
    zip_stat_t st;
    zip_stat_init(&st);
    if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0)
        return kaputt(zip_strerror(z));
    if (!(st.valid & ZIP_STAT_SIZE) || !(st.valid & ZIP_STAT_COMP_SIZE)) {
        grund = Text(txt::MusicXmlArchiv);
        return false;
    }
    if ((st.valid & ZIP_STAT_ENCRYPTION_METHOD) && st.encryption_method != ZIP_EM_NONE) {
        grund = Text(txt::MusicXmlVerschluesselt);
        return false;
    }
    // The message gives the limit in whole MiB: a grenze of 1048576 shows as 1.
    if (st.size > grenze) {
        grund = TextMitZahl(txt::MusicXmlArchivZuGross, static_cast<long>(grenze >> 20));
        return false;
    }
    const zip_uint64_t gepackt = std::min<zip_uint64_t>(st.comp_size, laenge);
    // Small files up to FreiEntpackt pass whatever their ratio. Dividing the size instead of
    // multiplying the packed length cannot overflow, and a packed length of 0 refuses everything
    // larger.
    if (st.size > FreiEntpackt && st.size / MaxEntpackFaktor >= gepackt) {
        grund = TextMitZahl(txt::MusicXmlZipBombe, static_cast<long>(MaxEntpackFaktor));
        return false;
    }
    zip_file_t* f = zip_fopen_index(z, static_cast<zip_uint64_t>(i), 0);
    if (!f) return kaputt(zip_strerror(z));
    inhalt.assign(static_cast<std::size_t>(st.size), '\0');
    std::size_t gelesen = 0;
    zip_int64_t n = 0;
    // One read may return less than asked for, so it goes on until the announced size is reached,
    // the data ends (0) or an error comes (-1). An empty file skips the loop with n still 0.
    while (gelesen < inhalt.size() &&
           (n = zip_fread(f, &inhalt[gelesen], inhalt.size() - gelesen)) > 0)
        gelesen += static_cast<std::size_t>(n);
    // Then the end must follow: a score longer than announced is damaged as well (and
    // libzip checks the sum at the end).
    char mehr = 0;
    if (n >= 0 && gelesen == inhalt.size()) n = zip_fread(f, &mehr, 1);
    // Copied before zip_fclose, as the text belongs to the open file.
    const std::string fehler = n < 0 ? zip_file_strerror(f) : "";
    zip_fclose(f);
    if (n == 0 && gelesen == inhalt.size()) return true;
    // A partly read text is not handed out, and its memory is released.
    std::string().swap(inhalt);
    if (!fehler.empty()) return kaputt(fehler.c_str());
    grund = Text(txt::MusicXmlArchivGroesse);
    return false;
}

// The length test comes first, as the subtraction would wrap around for a name shorter than the
// ending. Case counts: ".XML" does not match.
bool endetAuf(const std::string& s, const char* ende) {
    const std::size_t n = std::strlen(ende);
    return s.size() >= n && s.compare(s.size() - n, n, ende) == 0;
}

} // namespace

// Tells only that a zip entry starts here, not that a score is inside; fewer than four bytes are
// never compared.
bool IstMXL(const uint8_t* daten, std::size_t laenge) {
    return laenge >= 4 && std::memcmp(daten, "PK\x03\x04", 4) == 0;
}

bool PackeMXL(const std::string& xml, std::vector<uint8_t>& archiv) {
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t* puffer = zip_source_buffer_create(nullptr, 0, 0, &fehler);
    if (!puffer) return false;
    // A second reference: zip_close and zip_discard give up the archive's own, but the packed
    // bytes are read from the buffer afterwards.
    zip_source_keep(puffer);
    zip_t* z = zip_open_from_source(puffer, ZIP_TRUNCATE, &fehler);
    bool ok = z != nullptr;
    if (ok) {
        // The mimetype first and stored, so that the type is seen without unpacking.
        ok = fuegeHinzu(z, "mimetype", Mimetype, std::strlen(Mimetype), false) &&
             fuegeHinzu(z, "META-INF/container.xml", Container, std::strlen(Container), true) &&
             fuegeHinzu(z, "score.musicxml", xml.data(), xml.size(), true);
        if (ok) {
            // Only here are the entries packed and written into puffer, so xml must be unchanged
            // until then.
            ok = zip_close(z) == 0;
        } else {
            zip_discard(z);
        }
    }
    zip_error_fini(&fehler);
    if (ok && zip_source_open(puffer) == 0) {
        // The position at the end is the archive's length; the read then has to deliver exactly
        // that many bytes.
        zip_source_seek(puffer, 0, SEEK_END);
        const zip_int64_t n = zip_source_tell(puffer);
        zip_source_seek(puffer, 0, SEEK_SET);
        archiv.assign(n > 0 ? static_cast<std::size_t>(n) : 0, 0);
        ok = n >= 0 && zip_source_read(puffer, archiv.data(), archiv.size()) == n;
        zip_source_close(puffer);
    } else {
        ok = false;
    }
    zip_source_free(puffer);
    return ok;
}

bool EntpackeMXL(const uint8_t* daten, std::size_t laenge, std::string& xml, std::string& grund,
                 std::size_t grenze) {
    // The general reason stands from the start and liesDatei replaces it with a closer one. It
    // also remains after a success, so the return value decides, not grund.
    grund = Text(txt::MusicXmlArchiv);
    zip_error_t fehler;
    zip_error_init(&fehler);
    zip_source_t* q = zip_source_buffer_create(daten, laenge, 0, &fehler);
    if (!q) {
        zip_error_fini(&fehler);
        return false;
    }
    // From a successful opening on, z owns q and frees it on every return; after a failed one q
    // must be freed by hand. daten is not copied and is read until z is gone.
    Archiv z(zip_open_from_source(q, ZIP_RDONLY, &fehler));
    zip_error_fini(&fehler);
    if (!z) {
        zip_source_free(q);
        return false;
    }
    std::string pfad;
    const zip_int64_t c = zip_name_locate(z.get(), "META-INF/container.xml", 0);
    // A reason of its own, so that a failed container does not overwrite the one the caller sees.
    std::string container, warum;
    // A container.xml that cannot be read leaves the search for the score.
    if (c >= 0 && liesDatei(z.get(), c, laenge, container, std::size_t{1} << 20, warum)) {
        pugi::xml_document doc;
        if (doc.load_buffer(container.data(), container.size()))
            pfad = doc.select_node("//rootfile").node().attribute("full-path").value();
    }
    // Without a rootfile or its attribute pfad stays empty; a path the archive lacks gives -1 as
    // well. Both lead to the search, which takes the first fitting name.
    zip_int64_t i = pfad.empty() ? -1 : zip_name_locate(z.get(), pfad.c_str(), 0);
    if (i < 0) {
        const zip_int64_t n = zip_get_num_entries(z.get(), 0);
        for (zip_int64_t k = 0; k < n && i < 0; ++k) {
            const char* name = zip_get_name(z.get(), static_cast<zip_uint64_t>(k), 0);
            if (!name) continue;
            const std::string s = name;
            // META-INF/ is left out because container.xml itself ends in ".xml" and would be taken
            // for the score.
            if (s.rfind("META-INF/", 0) != 0 && (endetAuf(s, ".musicxml") || endetAuf(s, ".xml")))
                i = k;
        }
    }
    return i >= 0 && liesDatei(z.get(), i, laenge, xml, grenze, grund);
}

} // namespace klav
