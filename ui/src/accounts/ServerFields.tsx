import type { SecurityMode } from "../bridge";
import { Field, type Option, Select, TextInput } from "../kit";
import styles from "./pages.module.css";

interface ServerFieldsProps {
  protocol: "IMAP" | "SMTP";
  usualPorts: Record<SecurityMode, string>;
  host: string;
  security: SecurityMode;
  port: string;
  onHost: (host: string) => void;
  /** Choosing a security mode also proposes its usual port. */
  onConnection: (security: SecurityMode, port: string) => void;
}

export function ServerFields({ protocol, usualPorts, host, security, port, onHost, onConnection }: ServerFieldsProps) {
  const modes: Option<SecurityMode>[] = [
    { value: "tls", label: `TLS (port ${usualPorts.tls})` },
    { value: "starttls", label: `STARTTLS (port ${usualPorts.starttls})` },
  ];
  return (
    <div className={styles.server}>
      <Field label={`Serveur ${protocol}`}>
        <TextInput
          required
          spellCheck={false}
          placeholder={`${protocol.toLowerCase()}.exemple.fr`}
          value={host}
          onChange={onHost}
        />
      </Field>
      <Field label="Sécurité">
        <Select options={modes} value={security} onChange={(mode) => onConnection(mode, usualPorts[mode])} />
      </Field>
      <Field label="Port">
        <TextInput
          required
          inputMode="numeric"
          pattern="[0-9]{1,5}"
          value={port}
          onChange={(typed) => onConnection(security, typed)}
        />
      </Field>
    </div>
  );
}
