\version "2.24.0"
\header { title = "Akkord mit Vorzeichen" tagline = ##f }
\score { \new Staff \with { instrumentName = "Klavier" }
  { \key f \major \time 4/4 <cis' es' gis'>2 <fis' ais' cis'' es''>2 <des' fis' as'>1 \bar "|." } }
