import { AudioWaveform, MonitorPlay, Upload } from 'lucide-react'

/** A screen with a play sign for video, a wave for audio, an upload sign for anything else. */
export function PendingSessionIcon({ mimeType }: { mimeType: string }) {
  const Icon = mimeType.startsWith('video/') ? MonitorPlay : mimeType.startsWith('audio/') ? AudioWaveform : Upload
  return <Icon className="h-5 w-5 shrink-0 text-primary" aria-hidden="true" />
}
