\version "2.24.0"
\header { title = "Wechsel mit Auftakt" tagline = ##f }
\score { \new Staff \with { instrumentName = "Oboe" } {
  \key c \major \time 4/4 \partial 4 g'4 |
  \repeat unfold 4 { c''4 d'' e'' f'' | }
  \time 3/4 \repeat unfold 4 { e'4 f' g' | }
  \key es \major \repeat unfold 4 { es'4 bes' as' | }
  \time 2/4 es'4 es' \bar "|." } }
