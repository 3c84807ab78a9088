# cmake -DSOURCE=<repository> -P CheckLayers.cmake
# Fails when a file includes a header of a layer above its own or beside it:
#   platform  includes only platform
#   game      includes platform and game
#   frontend  includes platform and frontend
#   dev       includes platform, game, frontend and dev (the development players and reports)
#   app       includes any layer
#   tools     include platform and game, and frontend only for previews (never dev or app)
# and, inside the platform and game layers, when a file of one area includes a header of an
# area later in that layer's order below (files at the layer's top level, such as GameTypes.cpp,
# sit above every area). An area missing from its order is a fault too, so a new folder gets a
# place on purpose.
get_filename_component(SOURCE "${SOURCE}" ABSOLUTE)
set(allowed_platform platform)
set(allowed_game platform game)
set(allowed_frontend platform frontend)
set(allowed_dev platform game frontend dev)
set(allowed_tools platform game frontend)
set(layers platform game frontend dev app)

# Lowest first. The frame loop (engine/Engine) and the type registration (engine/PlatformTypes)
# sit above every area they drive or declare.
set(order_platform math core content routine input services audio physics spline render ui tween
    animation engine)
# Trains and pedestrians act on cars, so hazards sit above vehicles; the flow controller (UIManager)
# pays, saves and reads the catalogue, so economy sits below flow; tutorials watch the flow and
# the cars, so they are on top; the catalogue builder frames each level with the flow's camera
# and wires its tutorial, so it sits above them all.
set(order_game services shader road vehicles hazards levels economy flow tutorial catalogue)

# The calls the design makes upwards: "<file under src/>><area it may include>", each with the
# singleton (Instance()) or class static it goes through. Anything else against the order fails.
# Where a lower area only asks a question of a higher one it declares the question itself
# (road/ITrafficLight, which the hazard TrafficLight answers) and needs no exception.
set(upward_includes
    # The road's two are not singletons: a slot and an intersection act on the CarWithAI objects
    # queued on them (CurrentRoad, CurrentSlot, IsAtHaltingPoint, slotListings).
    "game/road/CarSlot.cpp>vehicles"
    "game/road/Intersection.cpp>vehicles"
    # A car's tap costs a move and its exit may win the level (UIManager::Instance), its crash
    # shows the streak and effects (CrashStreakUI, CrashEffects::Instance), it reads the level and
    # the screen test (LevelContent, LevelGenerator::Instance), takes its body from the skins
    # (CustomizationManager::Instance) and waits while the car tutorial freezes the game
    # (CarTutorial::IsCarTutorialActive, CarTutorial::Instance).
    "game/vehicles/CarWithAI.cpp>flow"
    "game/vehicles/CarWithAI.cpp>levels"
    "game/vehicles/CarWithAI.cpp>economy"
    "game/vehicles/CarWithAI.cpp>tutorial"
    # A crash throws the body's parts into the level's node (LevelContent::Instance).
    "game/vehicles/CarSkin.cpp>levels"
    # Taps spend the flow's moves and an undo replays them (UIManager::Instance); the car
    # tutorial's hand takes the tap it asks for (CarTutorial::CarUnderHand, IsReadyToTap).
    "game/vehicles/TrafficController.cpp>flow"
    "game/vehicles/TrafficController.cpp>tutorial"
    # A train's crash counts like a car's (CrashStreakUI, CrashEffects::Instance) when it is in
    # view (LevelGenerator::Instance).
    "game/hazards/Train.cpp>flow"
    "game/hazards/Train.cpp>levels"
    # A level spawns from the flow's car template (UIManager::Instance) and frames the orbital
    # camera (OrbitalCamera::Instance).
    "game/levels/LevelContent.cpp>flow"
    # Skins unlock at the level reached (UIManager::LastReachedLevel) and light the menu's skin
    # notification (UIManager::Instance); exit colours follow UIManager::CurrentLevel.
    "game/economy/CustomizationButton.cpp>flow"
    "game/economy/CustomizationManager.cpp>flow"
    "game/economy/ExitColorManager.cpp>flow"
    # No win and no undo while the first level's car tutorial runs (CarTutorial::IsCarTutorialActive).
    "game/flow/UIManager.cpp>tutorial")

set(faults)
set(usedExceptions)
foreach(folder platform game frontend dev tools)
  if(folder STREQUAL "tools")
    set(root ${SOURCE}/tools)
  else()
    set(root ${SOURCE}/src/${folder})
  endif()
  file(GLOB_RECURSE files RELATIVE ${SOURCE} ${root}/*.h ${root}/*.cpp)
  foreach(file ${files})
    # The file's area and its place in the layer's order (empty outside platform and game).
    set(area)
    set(rank)
    if(DEFINED order_${folder})
      string(REGEX REPLACE "^src/${folder}/" "" inside "${file}")
      if(inside MATCHES "^([^/]+)/")
        set(area ${CMAKE_MATCH_1})
        list(FIND order_${folder} ${area} rank)
        if(rank EQUAL -1)
          list(APPEND faults "${file}: the area ${area} has no place in the order of ${folder}")
          continue()
        endif()
      else()
        list(LENGTH order_${folder} rank)
      endif()
    endif()
    file(STRINGS ${SOURCE}/${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${includes})
      string(STRIP "${line}" line)
      string(REGEX REPLACE "^#[ \t]*include[ \t]*\"([^/\"]+)/.*$" "\\1" layer "${line}")
      if(layer STREQUAL line)
        continue()  # a header beside the file, no layer named
      endif()
      list(FIND layers ${layer} isLayer)
      list(FIND allowed_${folder} ${layer} isAllowed)
      if(NOT isLayer EQUAL -1 AND isAllowed EQUAL -1)
        list(JOIN allowed_${folder} ", " allowedText)
        list(APPEND faults "${file}: ${line} (${folder} may include ${allowedText})")
        continue()
      endif()
      if(NOT layer STREQUAL folder OR "${rank}" STREQUAL "")
        continue()
      endif()
      if(NOT line MATCHES "^#[ \t]*include[ \t]*\"${folder}/([^/\"]+)/")
        continue()
      endif()
      set(target ${CMAKE_MATCH_1})
      list(FIND order_${folder} ${target} targetRank)
      if(targetRank GREATER rank)
        string(REGEX REPLACE "^src/" "" key "${file}")
        list(FIND upward_includes "${key}>${target}" isException)
        if(isException EQUAL -1)
          list(APPEND faults "${file}: ${line} (${area} lies below ${target} in the order of ${folder})")
        else()
          list(APPEND usedExceptions "${key}>${target}")
        endif()
      endif()
    endforeach()
  endforeach()
endforeach()
# An exception nothing needs any more goes, so the table stays the list of real upward calls.
foreach(exception ${upward_includes})
  list(FIND usedExceptions "${exception}" isUsed)
  if(isUsed EQUAL -1)
    list(APPEND faults "upward_includes lists ${exception}, which no include needs")
  endif()
endforeach()
if(faults)
  list(JOIN faults "\n" text)
  message(FATAL_ERROR "an include goes against the order of layers or areas:\n${text}")
endif()
