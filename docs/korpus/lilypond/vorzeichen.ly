\version "2.24.0"
\header { title = "Melodie mit Vorzeichen" tagline = ##f }
\score { \new Staff \with { instrumentName = "Floete" } {
  \key g \major \time 4/4
  \repeat unfold 3 { f'4 g' f'' g'' | fis' e' fis'' d'' | e' d' e' cis''~ | cis'' cis'' b' cis' | <cis' cis''>2 b'2 | }
  \bar "|." } }
