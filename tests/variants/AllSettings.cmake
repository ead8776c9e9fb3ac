# Every setting away from its default, each in a form that needs care on its
# way into the generated header: a step with a last frequency off the grid;
# the largest period accepted, its 93 digits in exponent form with a capital
# E (the period line shows the double it became, in all 99 digits); a name
# prefix with a double quote, a backslash, a space and a Cyrillic letter; a
# label of two lines with Cyrillic letters, a pseudographic character, a
# double quote and a backslash that is not "\n"; console texts in UTF-8.
set(TONETAB_BEG_FREQ 1000 CACHE STRING "")
set(TONETAB_END_FREQ 1012 CACHE STRING "")
set(TONETAB_STEP 5 CACHE STRING "")
set(TONETAB_DISKRET 9.99999999999999985481252355961088361504800820607985385156781456515834793160889106984758935552E92 CACHE STRING "")
set(TONETAB_START_PATH [=[t "q" \ б_]=] CACHE STRING "")
set(TONETAB_LABEL [=[; "tone" Таблица ё░ C:\tables\nF_1477:\n]=] CACHE STRING "")
set(TONETAB_CONSOLE_ENCODING utf-8 CACHE STRING "")
