\version "2.24.0"
\header { title = "Choralsatz" tagline = ##f }
\score { <<
  \new Staff \with { instrumentName = \markup \column { "Sopran" "Alt" } }
    << \key f \major \time 4/4
       \new Voice { \voiceOne g''4 a''4 b''4 g''4 a''8 b''8 g''8 a''8 b''4 g''4 a''4 b''4 g''8 a''8 b''8 g''8 a''4 b''4 g''4 a''4 b''8 g''8 a''8 b''8 g''4 a''4 b''4 g''4 a''8 b''8 g''8 a''8 b''4 g''4 a''4 b''4 g''8 a''8 b''8 g''8 a''4 b''4 g''4 a''4 b''8 g''8 a''8 b''8 \bar "|." }
       \new Voice { \voiceTwo e'4 f'4 g'4 e'4 f'8 g'8 e'8 f'8 g'4 e'4 f'4 g'4 e'8 f'8 g'8 e'8 f'4 g'4 e'4 f'4 g'8 e'8 f'8 g'8 e'4 f'4 g'4 e'4 f'8 g'8 e'8 f'8 g'4 e'4 f'4 g'4 e'8 f'8 g'8 e'8 f'4 g'4 e'4 f'4 g'8 e'8 f'8 g'8 } >>
  \new Staff \with { instrumentName = \markup \column { "Tenor" "Bass" } }
    << \clef bass \key f \major \time 4/4
       \new Voice { \voiceOne g4 a4 b4 g4 a8 b8 g8 a8 b4 g4 a4 b4 g8 a8 b8 g8 a4 b4 g4 a4 b8 g8 a8 b8 g4 a4 b4 g4 a8 b8 g8 a8 b4 g4 a4 b4 g8 a8 b8 g8 a4 b4 g4 a4 b8 g8 a8 b8 }
       \new Voice { \voiceTwo c4 d4 e4 c4 d8 e8 c8 d8 e4 c4 d4 e4 c8 d8 e8 c8 d4 e4 c4 d4 e8 c8 d8 e8 c4 d4 e4 c4 d8 e8 c8 d8 e4 c4 d4 e4 c8 d8 e8 c8 d4 e4 c4 d4 e8 c8 d8 e8 } >>
>> }
