# The platform bridge in a real JVM: Java classes of our own load libzombie.so and a small driver.
# The JVM does not run under the sanitizers' runtime, so the sanitizer build leaves this one out.
if(Java_JAVAC_EXECUTABLE AND Java_JAVA_EXECUTABLE AND NOT ZOMBIE_SANITIZE)
  add_library(zombie_jvm_driver SHARED tests/jvm/game_driver.cpp)
  target_compile_options(zombie_jvm_driver PRIVATE ${ZOMBIE_WARNINGS})
  target_link_libraries(zombie_jvm_driver PRIVATE zombie_shared)
  target_include_directories(zombie_jvm_driver PRIVATE Classes engine/include ${JNI_INCLUDE_DIRS})
  add_test(NAME jvm_bridge
           COMMAND ${CMAKE_CURRENT_SOURCE_DIR}/tests/jvm/run_bridge_test.sh ${Java_JAVAC_EXECUTABLE}
                   ${Java_JAVA_EXECUTABLE} $<TARGET_FILE:zombie_shared> $<TARGET_FILE:zombie_jvm_driver>)
endif()
