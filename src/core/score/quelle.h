// A byte source that knows how much data it holds, so no count read from a
// damaged file can make the loader read or allocate beyond the data present.
#pragma once

#include "common/importdatei.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>

namespace klav {

class Quelle {
  public:
    virtual ~Quelle() = default;
    // Reads up to n bytes; returns how many were read.
    virtual std::size_t Lies(void* ziel, std::size_t n) = 0;
    // Bytes left to read.
    virtual std::size_t Rest() const = 0;
};

class SpeicherQuelle : public Quelle {
  public:
    SpeicherQuelle(const uint8_t* daten, std::size_t laenge) : p_(daten), rest_(laenge) {}
    std::size_t Lies(void* ziel, std::size_t n) override;
    std::size_t Rest() const override { return rest_; }

  private:
    const uint8_t* p_;
    std::size_t rest_;
};

// A file opened for reading as EingabeDatei opens one; its size is taken when it is
// opened.
class DateiQuelle : public Quelle {
  public:
    explicit DateiQuelle(const char* pfad);
    ~DateiQuelle() override;
    DateiQuelle(const DateiQuelle&) = delete;
    DateiQuelle& operator=(const DateiQuelle&) = delete;
    bool offen() const { return f_ != nullptr; }
    // Why it is not open, for MeldeOeffnung.
    Oeffnung oeffnung() const { return oeffnung_; }
    std::size_t Lies(void* ziel, std::size_t n) override;
    std::size_t Rest() const override { return rest_; }

  private:
    std::FILE* f_ = nullptr;
    std::size_t rest_ = 0;
    Oeffnung oeffnung_ = Oeffnung::Fehlt;
};

} // namespace klav
