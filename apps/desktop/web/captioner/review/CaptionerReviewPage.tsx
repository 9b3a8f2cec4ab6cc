import { useNavigate } from '@tanstack/react-router'
import { useEffect, useState } from 'react'
import { useAuthStore } from '../../core/auth'
import { buildConfig } from '../../core/config'
import { getSessionDetail } from '../../sessions'
import { TooltipProvider } from '../../ui'
import { getUploadPresignedUrl } from '../../uploads'
import { instantSessionUploadType } from '../page/assignment'
import { CaptionReviewView } from './CaptionReviewView'

interface Loaded {
  loading: boolean
  error: string | null
  title: string
  createdAt: string | null
  audioUrl: string | null
  audioUploadId: string | null
  durationMs: number | null
}

const loading: Loaded = {
  loading: true,
  error: null,
  title: '',
  createdAt: null,
  audioUrl: null,
  audioUploadId: null,
  durationMs: null,
}

/** The page of `/captioner/$sessionId/review`: loads the session and its recording's address. */
export function CaptionerReviewPage({ sessionId }: { sessionId: string }) {
  const navigate = useNavigate()
  const [state, setState] = useState<Loaded>(loading)
  const ownId = useAuthStore((auth) => auth.user?.id ?? null)
  useEffect(() => {
    let alive = true
    setState(loading)
    void (async () => {
      try {
        const detail = await getSessionDetail(sessionId)
        // A submission whose upload never completed holds no recording to play.
        const audio = detail.uploads.find(
          (upload) => upload.type === instantSessionUploadType && upload.status !== 'pending',
        )
        const audioUrl = audio ? await getUploadPresignedUrl(audio.id) : null
        if (alive)
          setState({
            loading: false,
            error: null,
            title: detail.title,
            createdAt: detail.createdAt,
            audioUrl,
            audioUploadId: audio?.id ?? null,
            durationMs: audio?.duration ?? null,
          })
      } catch (error) {
        const message = error instanceof Error ? error.message : 'An unexpected error occurred'
        if (alive) setState({ ...loading, loading: false, error: message })
      }
    })()
    return () => {
      alive = false
    }
  }, [sessionId])
  return (
    <TooltipProvider delayDuration={400}>
      <CaptionReviewView
        {...state}
        collabServerUrl={buildConfig.collabServerUrl}
        sessionId={sessionId}
        ownId={ownId}
        onBack={() => void navigate({ to: '/notetaker-dashboard' })}
      />
    </TooltipProvider>
  )
}
