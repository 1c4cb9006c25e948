\version "2.24.0"
\header { title = "Chor und Klavier" tagline = ##f }
\score { <<
  \new ChoirStaff <<
    \new Staff \with { instrumentName = \markup \column { "Sopran" "Alt" } }
      << \time 4/4
         \new Voice { \voiceOne \repeat unfold 5 { g''4 a'' b'' } g''4 \bar "|." }
         \new Voice { \voiceTwo \repeat unfold 5 { e'4 f' g' } e'4 } >>
    \new Staff \with { instrumentName = \markup \column { "Tenor" "Bass" } }
      << \clef bass \time 4/4
         \new Voice { \voiceOne \repeat unfold 5 { g4 a b } g4 }
         \new Voice { \voiceTwo \repeat unfold 5 { c4 d e } c4 } >>
  >>
  \new PianoStaff \with { instrumentName = "Klavier" } <<
    \new Staff { \time 4/4 \repeat unfold 5 { e''4 f'' g'' } e''4 }
    \new Staff { \clef bass \time 4/4 \repeat unfold 5 { c,4 d, e, } c,4 }
  >>
>> }
