package com.corvel.engine.foundation.testing;

import com.corvel.engine.foundation.DeploymentVariables;

/**
 * In a fresh process: the deployment flag is true before anything sets it,
 * and setIsProduction(false) turns it off. Argument: library path.
 */
public final class InitialDeploymentFlag {
    public static void main(String[] args) {
        LibraryLoader.load(args[0]);
        if (!DeploymentVariables.getIsProduction()) {
            System.out.println("the flag starts false");
            System.exit(1);
        }
        DeploymentVariables.setIsProduction(false);
        if (DeploymentVariables.getIsProduction()) {
            System.out.println("setIsProduction(false) did not hold");
            System.exit(2);
        }
        System.out.println("initial flag true, then false");
    }
}
