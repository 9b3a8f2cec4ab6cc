import { TranscriptOptions } from '../panels/TileControls'
import type { TileParts } from '../panels/SessionMosaic'
import { PlaybackTranscriptPanel } from '../transcript'
import { ReadMenu } from '../voices'
import type { TileContext } from './tileContext'

export function transcriptTile({
  props,
  features,
  playback,
  panels,
  exports,
  startPlayback,
  deferPlayback,
}: TileContext): TileParts {
  const { session, readOnlyMode } = props
  const { layout } = panels
  return {
    controls: (
      <>
        {!session.isPdf && (
          <ReadMenu
            triggerRef={features.readingVoiceTriggerRef}
            readingVoiceName={features.readingVoiceName ?? null}
            readingVoiceStatus={features.readingVoiceStatus}
            generating={features.readingVoiceGenerating ?? false}
            onRequestReadingVoice={features.onRequestReadingVoice}
            onUseOriginalAudio={features.onUseOriginalAudio}
            onChangeReadingVoice={features.onChangeReadingVoice}
            startPlayback={startPlayback}
            deferPlayback={deferPlayback}
          />
        )}
        <TranscriptOptions
          switches={props.transcriptSwitches}
          onSwitchesChange={props.onTranscriptSwitchesChange}
          words={session.transcript}
          title={session.title}
          builtHtml={props.cache?.transcript?.html ?? null}
          speakers={props.speakers}
          readOnlyMode={readOnlyMode}
          exports={exports}
        />
      </>
    ),
    content: (
      <PlaybackTranscriptPanel
        abstract={session.abstract}
        keywords={session.keywords}
        transcript={session.transcript}
        {...props.transcriptSwitches}
        abstractOpen={layout.abstractOpen}
        onAbstractOpenChange={layout.setAbstractOpen}
        onAutoScrollChange={(autoScroll) =>
          props.onTranscriptSwitchesChange({ ...props.transcriptSwitches, autoScroll })
        }
        onSeek={playback.handleSeek}
        speakerNames={props.speakers.names}
        speakerColours={props.speakers.colours}
        cachedTranscript={props.cache?.transcript ?? null}
        onTranscriptBuilt={props.cache?.onTranscriptBuilt}
        voiceGenerating={features.readingVoiceGenerating ?? false}
      />
    ),
  }
}
