\version "2.24.0"
\header { title = "Rhythmen" tagline = ##f }
\score { \new Staff \with { instrumentName = "Klarinette" } {
  \time 4/4
  \repeat unfold 2 { \tuplet 3/2 { e'8 f' g' } \tuplet 3/2 { e'8 f' g' } g'8. a'16 b'16 c''8.
    d''16 e'' f'' g'' d'' e'' f'' g'' \tuplet 3/2 { g'4 a'8 } g'4 e'4 }
  <cis' es'>4 <g' a'>4 \bar "|." } }
