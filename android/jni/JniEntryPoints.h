/*
 * Declares, with C linkage, the functions the Java VM finds by name: each name spells the package,
 * class and method, so a rename on one side alone breaks the link.
 */
#pragma once
// Entry points Java calls (com.quorvel.grave.mire.NativeBridge's native methods).
#include <jni.h>

extern "C" {
// Ends the handle's life: after it, further answers with the same handle find no callback.
JNIEXPORT void JNICALL Java_com_quorvel_grave_mire_NativeBridge_onContinueWithFlow(JNIEnv*, jclass,
                                                                                   jlong);
JNIEXPORT void JNICALL Java_com_quorvel_grave_mire_NativeBridge_onRewardedEarned(JNIEnv*, jclass,
                                                                                 jlong);
JNIEXPORT void JNICALL Java_com_quorvel_grave_mire_NativeBridge_onRewardedDeclined(JNIEnv*, jclass,
                                                                                   jlong);
JNIEXPORT void JNICALL Java_com_quorvel_grave_mire_NativeBridge_sendMessage(JNIEnv*, jclass,
                                                                            jstring, jstring,
                                                                            jstring);
}
