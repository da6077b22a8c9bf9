package org.morvel.engine;

// A test stand-in for the engine's renderer: the native that starts the game with the surface size.
public class EngineRenderer {
    public native void nativeInit(int width, int height);
}
