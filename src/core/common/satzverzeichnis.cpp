/*
 * Copies a document's files into a job directory under a name TeX can take, and carries results
 * back through SichereDatei. Oeffne makes the directory and passes it to OeffneIn, which sets the
 * paths and names that datei, zurueck and Uebernimm build on, so one of the two must run first.
 * Failure is reported as false with the reason in errno.
 */
#include "common/satzverzeichnis.h"

#include "common/sicheresschreiben.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <unistd.h>

namespace klav {

namespace {

// TeX reads a file name on its command line as TeX input ("%", "{", "\\" ...) and the
// programs take a leading "-" as an option: such documents run under a plain name.
bool TexTauglicherName(const std::string& name) {
    if (name.empty() || name[0] == '-') return false;
    // The bytes go in as unsigned char because isalnum is undefined for negative values, which a
    // UTF-8 byte can give as plain char.
    return std::all_of(name.begin(), name.end(), [](unsigned char c) {
        return std::isalnum(c) || c == '.' || c == '_' || c == '-';
    });
}

constexpr const char* Arbeitsname = "kvsatz";

// Copies quelle into a new file ziel; true when quelle does not exist.
bool KopiereHinein(const std::string& quelle, const std::string& ziel) {
    const int ein = ::open(quelle.c_str(), O_RDONLY | O_CLOEXEC);
    if (ein < 0) return errno == ENOENT;
    const int aus =
        ::open(ziel.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    bool ok = aus >= 0 && LiesBloecke(ein, [aus](const char* d, std::size_t n) {
                  // write may take only part of a block, so the loop goes on from the first byte
                  // not yet written.
                  for (std::size_t geschrieben = 0; geschrieben < n;) {
                      const ssize_t w = ::write(aus, d + geschrieben, n - geschrieben);
                      if (w < 0 && errno == EINTR) continue;
                      if (w <= 0) return false;
                      geschrieben += static_cast<std::size_t>(w);
                  }
                  return true;
              });
    const int e = errno;
    if (aus >= 0 && ::close(aus) != 0) ok = false;
    ::close(ein);
    errno = e;
    return ok;
}

} // namespace

const std::vector<std::string> SatzEingaben{".tex", ".aux", ".mx1", ".mx2"};
const std::vector<std::string> SatzAusgaben{".dvi", ".pdf", ".log", ".aux", ".mx1", ".mx2"};

bool BringeAnSeinenPlatz(const std::string& quelle, const std::string& ziel) {
    const int ein = ::open(quelle.c_str(), O_RDONLY | O_CLOEXEC);
    if (ein < 0) return false;
    // The link is resolved first, since the closing rename would otherwise replace the link itself
    // and not the file behind it.
    SichereDatei aus(EchteZieldatei(ziel));
    const bool ok = aus.Oeffne() && LiesBloecke(ein, [&aus](const char* d, std::size_t n) {
                        return aus.Schreibe(d, n);
                    });
    const int e = errno;
    ::close(ein);
    if (ok) return aus.Abschliessen() == Abschluss::Ok;
    errno = e;
    return false;
}

SatzVerzeichnis::~SatzVerzeichnis() {
    // job_ stays empty until OeffneIn takes a directory over; then there is nothing to remove.
    if (job_.empty()) return;
    std::error_code fehler;
    std::filesystem::remove_all(job_, fehler);
}

bool SatzVerzeichnis::Oeffne(const std::string& dir, const std::string& name,
                             const std::vector<std::string>& endungen) {
    dir_ = dir.empty() ? "." : dir;
    // Hidden, so that neither the TeX trees' search nor the user's listing sees it.
    std::string vorlage = dir_ + "/.kvsatz-XXXXXX";
    // mkdtemp fills in the X's in place, so vorlage then holds the real directory name.
    if (!::mkdtemp(vorlage.data())) return false;
    return OeffneIn(vorlage, dir, name, endungen);
}

bool SatzVerzeichnis::OeffneIn(const std::string& job, const std::string& dir,
                               const std::string& name, const std::vector<std::string>& endungen) {
    dir_ = dir.empty() ? "." : dir;
    dokument_ = name;
    // "Suite 1" has a space, so its "Suite 1.tex" becomes "kvsatz.tex" in the job; "op-1" keeps
    // its name.
    arbeit_ = TexTauglicherName(name) ? name : Arbeitsname;
    // Set before copying, so that the destructor also removes a directory whose copies failed
    // halfway.
    job_ = job;
    for (const std::string& endung : endungen)
        if (!KopiereHinein(dir_ + "/" + dokument_ + endung, datei(endung))) return false;
    return true;
}

std::string SatzVerzeichnis::datei(const std::string& endung) const {
    return job_ + "/" + arbeit_ + endung;
}

std::string SatzVerzeichnis::zurueck(std::string text) const {
    if (arbeit_ == dokument_) return text;
    // The search resumes behind the inserted name; a document called "my kvsatz" would otherwise
    // match again without end.
    for (auto p = text.find(arbeit_); p != std::string::npos; p = text.find(arbeit_, p))
        text.replace(p, arbeit_.size(), dokument_), p += dokument_.size();
    return text;
}

bool SatzVerzeichnis::Uebernimm(const std::string& endung, const std::string& ziel) const {
    const std::string quelle = datei(endung);
    struct stat st {};
    if (::lstat(quelle.c_str(), &st) != 0) return errno == ENOENT;
    // Only a regular file of the job: a link a document made would reach outside.
    if (!S_ISREG(st.st_mode)) return true;
    return BringeAnSeinenPlatz(quelle, ziel.empty() ? dir_ + "/" + dokument_ + endung : ziel);
}

bool SatzVerzeichnis::UebernimmAusgaben() const {
    bool ok = true;
    int fehler = 0;
    for (const std::string& endung : SatzAusgaben)
        if (!Uebernimm(endung)) {
            ok = false;
            // Later files are still tried after a failure and may change errno, so the last
            // failure's value is kept and restored.
            fehler = errno;
        }
    if (!ok) errno = fehler;
    return ok;
}

} // namespace klav
