package com.corvantisgames.brisell.share;

import android.app.Activity;
import android.content.Intent;
import android.net.Uri;
import androidx.core.content.FileProvider;
import java.io.File;

public final class SimpleShare {
    private SimpleShare() {}

    /** Opens the system share dialog for the image at path. */
    public static void SimpleShareDataImageNative(final String path, final String title,
            final String text, final Activity activity) {
        final File file = new File(path);
        if (!file.isFile()) {
            return;
        }
        activity.runOnUiThread(() -> {
            Uri uri = FileProvider.getUriForFile(activity,
                    activity.getPackageName() + ".share", file);
            Intent send = new Intent(Intent.ACTION_SEND);
            send.setType("image/png");
            send.putExtra(Intent.EXTRA_STREAM, uri);
            send.putExtra(Intent.EXTRA_SUBJECT, title);
            send.putExtra(Intent.EXTRA_TEXT, text);
            send.addFlags(Intent.FLAG_GRANT_READ_URI_PERMISSION);
            activity.startActivity(Intent.createChooser(send, title));
        });
    }
}
