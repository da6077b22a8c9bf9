package com.zelto.HSP;

import morvel.test.Calls;

// A test stand-in for the game's Java class: its natives, and its methods reporting to Calls.
public class SupportHSPRanking {
    public native void testRanking(long[] a0, int[] a1, double[] a2, String[] a3);
}
