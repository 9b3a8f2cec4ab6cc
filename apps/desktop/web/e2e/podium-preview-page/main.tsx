import { useState } from 'react'
import { createRoot } from 'react-dom/client'
import { useTranslation } from 'react-i18next'
import '../../index.css'
import '../../i18n'
import { PodiumLivePreview } from '../../podium/components/PodiumLivePreview'

// ?url=…&token=…&name=…: the preview's credentials (&muted=1 starts it muted). The page counts the sockets it opens
// and the preview's callbacks, and shows the lost-connection text as the podium page does.
const query = new URLSearchParams(location.search)

declare global {
  interface Window {
    podiumPreviewPage: { sockets: number; events: string[] }
  }
}

const record = { sockets: 0, events: [] as string[] }
window.podiumPreviewPage = record
const RealSocket = window.WebSocket
window.WebSocket = class extends RealSocket {
  constructor(...args: ConstructorParameters<typeof WebSocket>) {
    super(...args)
    record.sockets += 1
  }
}

function PreviewPage() {
  const { t } = useTranslation()
  const [shown, setShown] = useState(false)
  const [muted, setMuted] = useState(query.get('muted') === '1')
  const [lost, setLost] = useState(false)
  return (
    <div className="mx-auto flex max-w-xl flex-col gap-3 p-4">
      <div className="flex gap-2">
        <button type="button" onClick={() => setShown(true)}>
          Show
        </button>
        <button type="button" onClick={() => setShown(false)}>
          Hide
        </button>
        <button
          type="button"
          onClick={() => {
            setShown(true)
            setTimeout(() => setShown(false), 50)
          }}
        >
          Flash
        </button>
      </div>
      {lost && <p data-testid="preview-status">{t('podium.errors.previewConnect')}</p>}
      {shown && (
        <PodiumLivePreview
          livekitUrl={query.get('url') ?? ''}
          viewerToken={query.get('token') ?? ''}
          cameraName={query.get('name')}
          muted={muted}
          onToggleMute={() => setMuted((value) => !value)}
          onPlaying={() => record.events.push('playing')}
          onEnded={() => {
            record.events.push('ended')
            setLost(true)
          }}
          onError={(message) => {
            record.events.push(`error: ${message}`)
            setLost(true)
          }}
        />
      )}
    </div>
  )
}

createRoot(document.getElementById('root')!).render(<PreviewPage />)
