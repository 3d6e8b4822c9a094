import type { WatchStatus } from "../bridge";

export function watchStatusText(status: WatchStatus | undefined): string {
  switch (status?.method) {
    case undefined:
      return "En attente";
    case "connecting":
      return "Connexion…";
    case "manual":
      return "Manuelle";
    case "idle":
      return "Instantanée (IMAP IDLE)";
    case "poll": {
      const remark = status.idleSupported === false ? " (IDLE non proposé par le serveur)" : "";
      return `Vérification toutes les ${Math.round((status.intervalSeconds ?? 0) / 60)} min${remark}`;
    }
    case "error":
      return status.lastError ? `Reconnexion en attente : ${status.lastError}` : "Reconnexion en attente";
  }
}
