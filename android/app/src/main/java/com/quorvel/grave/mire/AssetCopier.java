package com.quorvel.grave.mire;

import android.content.res.AssetManager;
import java.io.File;
import java.io.FileOutputStream;
import java.io.IOException;
import java.io.InputStream;
import java.io.OutputStream;

/** The game reads its data from a folder: the packaged assets are copied out once per version. */
final class AssetCopier {
    private AssetCopier() {}

    static void copy(AssetManager assets, String from, File to) throws IOException {
        String[] children = assets.list(from);
        if (children != null && children.length > 0) {
            if (!to.isDirectory() && !to.mkdirs()) {
                throw new IOException("cannot create " + to);
            }
            for (String child : children) {
                copy(assets, from.isEmpty() ? child : from + "/" + child, new File(to, child));
            }
            return;
        }
        File tmp = new File(to.getPath() + ".tmp");
        try (InputStream in = assets.open(from); OutputStream out = new FileOutputStream(tmp)) {
            byte[] buf = new byte[65536];
            int n;
            while ((n = in.read(buf)) > 0) {
                out.write(buf, 0, n);
            }
        }
        if (!tmp.renameTo(to)) {
            throw new IOException("cannot write " + to);
        }
    }
}
