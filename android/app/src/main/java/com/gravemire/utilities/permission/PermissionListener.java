package com.gravemire.utilities.permission;

public interface PermissionListener {
    void onComplete(boolean res);
}
