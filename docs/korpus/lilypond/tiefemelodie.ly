\version "2.24.0"
\header { title = "Tiefe Melodie" tagline = ##f }
\score { <<
  \new Staff \with { instrumentName = "Alt" }
    { \time 4/4 a4 g a c' b a g a g c'2 r4 \bar "|." }
  \addlyrics { Tief im Tal da singt ein Vo -- gel lei -- se }
  \new Staff \with { instrumentName = "Bass" }
    { \clef bass \time 4/4 e'4 f' g' e' f' g' e' f' g' e'2 r4 \bar "|." }
>> }
