# Recorded sounds are kept in the data folder under the hash of the code that synthesizes them.
file(GLOB SOUND_RECIPE_SOURCES CONFIGURE_DEPENDS game/audio/recipes/* game/audio/synth/*
     game/audio/sound_recipes.cpp)
list(SORT SOUND_RECIPE_SOURCES)
set(sound_recipe_text "")
foreach(recipe ${SOUND_RECIPE_SOURCES})
  file(READ ${recipe} recipe_text)
  string(APPEND sound_recipe_text "${recipe_text}")
endforeach()
string(SHA256 sound_recipe_hash "${sound_recipe_text}")
string(SUBSTRING ${sound_recipe_hash} 0 16 sound_recipe_hash)
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${SOUND_RECIPE_SOURCES})
set_source_files_properties(game/audio/sound_store.cpp PROPERTIES
  COMPILE_DEFINITIONS MIXCUP_SOUND_RECIPES="${sound_recipe_hash}")
