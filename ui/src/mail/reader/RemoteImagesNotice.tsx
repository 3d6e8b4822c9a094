import { ImageOff } from "lucide-react";
import { useState } from "react";
import { errorText } from "../../bridge";
import { Button, Notice, notify } from "../../kit";
import { counted, type MessageRow } from "../../records";
import { mailSource } from "../mailSource";
import type { MessageDetail } from "../source/MessageDetails";

interface RemoteImagesNoticeProps {
  message: MessageRow;
  detail: MessageDetail;
  onLoaded: (detail: MessageDetail) => void;
}

export function RemoteImagesNotice({ message, detail, onLoaded }: RemoteImagesNoticeProps) {
  const [loading, setLoading] = useState(false);
  const blocked = detail.blockedRemoteImages;
  if (detail.remoteImagesLoaded > 0) {
    return (
      <Notice icon={ImageOff}>
        {`${counted(blocked, "image", "indisponible")} (adresse locale, trop lourde ou introuvable).`}
      </Notice>
    );
  }

  const loadImages = async () => {
    setLoading(true);
    try {
      const loaded = await mailSource.loadDetail(message, true);
      onLoaded(loaded);
      if (loaded.remoteImagesLoaded === 0) notify("Aucune image n’a pu être chargée.");
    } catch (error) {
      notify(errorText(error), "error");
    }
    setLoading(false);
  };
  const action = (
    <Button small busy={loading} disabled={loading} onClick={() => void loadImages()}>
      {loading ? "Chargement…" : "Charger les images"}
    </Button>
  );
  return (
    <Notice icon={ImageOff} actions={action}>
      {`${counted(blocked, "image", "distante", "bloquée")} pour protéger votre vie privée.`}
    </Notice>
  );
}
