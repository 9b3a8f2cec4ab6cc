// The study assistant's tile: its panel inside a conversation of its own, for the main window
// and for a pop-out window alike.
import { useCallback } from 'react'
import { useTranslation } from 'react-i18next'
import { StudyAssistantPanel, StudyAssistantProvider, type AgentSessionToken } from '../../assistant'
import { getAgentVoices, getSessionAgent } from '../../core/auth'
import { useReadingVoiceStore, useUiPreferencesStore } from '../../core/stores'
import { displayLanguages } from '../../i18n'
import { getVoiceSample } from '../../sessions'
import type { TileParts } from '../panels/SessionMosaic'
import type { TileContext } from './tileContext'

// The reading voices have samples 0 to 17.
const sampleCount = 18

export function StudyAssistantUnavailable() {
  const { t } = useTranslation()
  return (
    <div className="flex h-full items-center justify-center p-4 text-sm text-muted-foreground">
      {t('session.studyAssistantUnavailable')}
    </div>
  )
}

const loadAgentVoices = () => getAgentVoices()
const previewAgentVoice = (voiceId: string) => getVoiceSample(voiceId, Math.floor(Math.random() * sampleCount))

/** The panel and its conversation for one session; the tile unmounts it when popped out. */
export function SessionAssistant({ sessionId }: { sessionId: string }) {
  const displayLanguage = useUiPreferencesStore((state) => state.displayLanguage)
  const preferredVoiceId = useReadingVoiceStore((state) => state.voiceByLanguage[displayLanguage])
  const displayLanguageName = displayLanguages.find((language) => language.code === displayLanguage)?.label ?? ''
  const getToken = useCallback(async (): Promise<AgentSessionToken> => {
    const agent = await getSessionAgent(sessionId)
    return { token: agent.token, agentId: agent.agent?.elevenLabsAgentId ?? '' }
  }, [sessionId])
  if (!sessionId) return <StudyAssistantUnavailable />
  return (
    <StudyAssistantProvider
      active
      onGetToken={getToken}
      onGetVoices={loadAgentVoices}
      onPreviewVoice={previewAgentVoice}
      displayLanguageName={displayLanguageName}
      preferredVoiceId={preferredVoiceId}
    >
      <StudyAssistantPanel />
    </StudyAssistantProvider>
  )
}

export function assistantTile(context: TileContext): TileParts {
  return { content: <SessionAssistant sessionId={context.props.session.sessionId} /> }
}
