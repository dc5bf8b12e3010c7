// The measuring peer of the save record benchmark (bench/saves/save_bench.cpp): the save record
// as a C# class, read and written with the BinaryFormatter of the Mono it runs on. It is compiled
// as the library "LumeoDiru" 1.0.0.0, the name our writer puts in every record, so both read the
// other's bytes as they stand.
//
// It answers one request a line on standard input, one line on standard output:
//   record BASE64        keeps the record (decoded once), answers its number
//   decode N COUNT       decodes record N from its text COUNT times: Base64, then the formatter
//   encode N COUNT       encodes record N COUNT times: the formatter, then Base64 of the stream's
//                        whole buffer (as the game stores it)
//   text N               the text this formatter writes for record N
// Timed requests answer the nanoseconds they took on the Stopwatch. Anything wrong answers
// "error" and a reason.
using System;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization.Formatters.Binary;

[assembly: AssemblyVersion("1.0.0.0")]

[Serializable]
public class SaveData {
  public string sHairBack;
  public string sFaceAdorment;
  public string sEyebrow;
  public string sEye;
  public string sMouth;
  public string sShirt;
  public string sPants;
  public string sPose;
  public string sHairFront;
  public string sHairAdd;
  public string sSocks;
  public string sShoes;
  public string sAccGlass;
  public string sAccHairband;
  public string sAccNecklace;
  public string sAccEarring;
  public string sAccBag;
  public int iBackgroundIndex;
  public int iHairBackX;
  public int iFaceAdormentX;
  public int iEyebrowX;
  public int iEyeX;
  public int iMouthX;
  public int iShirtX;
  public int iPantsX;
  public int iPoseX;
  public int iHairFrontX;
  public int iHairAddX;
  public int iSocksX;
  public int iShoesX;
  public int iAccGlassX;
  public int iAccHairbandX;
  public int iAccNecklaceX;
  public int iAccEarringX;
  public int iAccBagX;
  public int iHairBackY;
  public int iFaceAdormentY;
  public int iEyebrowY;
  public int iEyeY;
  public int iMouthY;
  public int iShirtY;
  public int iPantsY;
  public int iPoseY;
  public int iHairFrontY;
  public int iHairAddY;
  public int iSocksY;
  public int iShoesY;
  public int iAccGlassY;
  public int iAccHairbandY;
  public int iAccNecklaceY;
  public int iAccEarringY;
  public int iAccBagY;
  public int iCountEtcFront;
  public int iCountEtcBack;
  public int iCountPet;
  public int iCountSpeechBubble;
  public int iCountFont;
  public string[] sEtcFront;
  public string[] sEtcBack;
  public string[] sPet;
  public string[] sSpeechBubble;
  public string[] sSpeechBubbleText;
  public string[] sFont;
  public int[] iEtcFrontX;
  public int[] iEtcBackX;
  public int[] iPetX;
  public int[] iSpeechBubbleX;
  public int[] iFontX;
  public int[] iEtcFrontY;
  public int[] iEtcBackY;
  public int[] iPetY;
  public int[] iSpeechBubbleY;
  public int[] iFontY;
  public int iColorSkinIndex;
  public int iColorHairFrontIndex;
  public int iColorHairBackIndex;
  public int iColorHairAddIndex;
  public bool bMHairBack;
  public bool bMFaceAdorment;
  public bool bMEyebrow;
  public bool bMEye;
  public bool bMMouth;
  public bool bMShirt;
  public bool bMPants;
  public bool bMPose;
  public bool bMHairFront;
  public bool bMHairAdd;
  public bool bMSocks;
  public bool bMShoes;
  public bool bMAccGlass;
  public bool bMAccHairband;
  public bool bMAccNecklace;
  public bool bMAccEarring;
  public bool bMAccBag;
  public bool[] bMEtcFront;
  public bool[] bMEtcBack;
  public bool[] bMPet;
  public bool[] bMSpeechBubble;
  public bool[] bMFont;
  public int iLayerShirt;
  public int iLayerShoes;
  public int iLayerNecklace;
}

public static class SaveRecordPeer {
  static readonly BinaryFormatter Formatter = new BinaryFormatter();
  static readonly List<string> Texts = new List<string>();
  static readonly List<SaveData> Records = new List<SaveData>();

  static SaveData Decode(string text) {
    using (var stream = new MemoryStream(Convert.FromBase64String(text))) return (SaveData)Formatter.Deserialize(stream);
  }

  static string Encode(SaveData record) {
    var stream = new MemoryStream();
    Formatter.Serialize(stream, record);
    return Convert.ToBase64String(stream.GetBuffer());
  }

  static long Nanoseconds(Stopwatch watch) { return (long)(watch.ElapsedTicks * (1e9 / Stopwatch.Frequency)); }

  static string Answer(string[] words) {
    switch (words[0]) {
      case "record": {
        Records.Add(Decode(words[1]));
        Texts.Add(words[1]);
        return (Records.Count - 1).ToString();
      }
      case "decode": {
        int n = int.Parse(words[1]), count = int.Parse(words[2]);
        string text = Texts[n];
        object kept = null;
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < count; ++i) kept = Decode(text);
        watch.Stop();
        GC.KeepAlive(kept);
        return Nanoseconds(watch).ToString();
      }
      case "encode": {
        int n = int.Parse(words[1]), count = int.Parse(words[2]);
        SaveData record = Records[n];
        string kept = null;
        var watch = Stopwatch.StartNew();
        for (int i = 0; i < count; ++i) kept = Encode(record);
        watch.Stop();
        GC.KeepAlive(kept);
        return Nanoseconds(watch).ToString();
      }
      case "text": return Encode(Records[int.Parse(words[1])]);
      default: return "error unknown request " + words[0];
    }
  }

  public static void Main() {
    var input = Console.In;
    var output = new StreamWriter(Console.OpenStandardOutput()) { AutoFlush = true, NewLine = "\n" };
    string line;
    while ((line = input.ReadLine()) != null) {
      string answer;
      try {
        answer = Answer(line.Split(' '));
      } catch (Exception e) {
        answer = "error " + e.GetType().Name + ": " + e.Message.Replace('\n', ' ');
      }
      output.WriteLine(answer);
    }
  }
}
