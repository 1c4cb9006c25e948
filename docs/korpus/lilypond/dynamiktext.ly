\version "2.24.0"
\header { title = "Dynamik mit Text" tagline = ##f }
\score { <<
  \new Staff \with { instrumentName = "Sopran" }
    { \time 4/4 e'4\ppp f'\< g' a'\mp b' c''\> d'' e'\pp f'\mf g' a'\p b'\fff \bar "|." }
  \addlyrics { Lau -- ter wird es, lei -- ser dann, lang -- sam klingt es aus }
>> }
